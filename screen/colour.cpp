#include "screen/colour.h"

namespace tagset::screen {

namespace {
// Backgrounds that read as light on a monochrome screen: white, brown (yellow) and cyan.
bool light(int bg) { return bg == 7 || bg == 6 || bg == 3; }
}  // namespace

uint8_t mono_attr(uint8_t a) {
  const uint8_t keep = a & 0x88;  // blink and bright
  const int fg = a & 0x07, bg = (a >> 4) & 0x07;
  if ((a & 0x77) == 0x01) return a;  // underline
  if (a & 0x08) return static_cast<uint8_t>(keep | (light(bg) ? 0x70 : 0x07));
  if (fg == bg) return 0;
  return static_cast<uint8_t>(keep | (!light(bg) && fg != 0 ? 0x07 : 0x70));
}

}  // namespace tagset::screen
