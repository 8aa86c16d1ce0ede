#include "platform/colours.h"

#include <cstdlib>

namespace tagset::platform {

uint8_t remap_attribute(const uint8_t table[16], uint8_t attr) {
  const uint8_t fg = table[attr & 0x0F] & 0x0F;
  const uint8_t bg = table[attr >> 4] & 0x0F;
  return static_cast<uint8_t>(bg << 4 | fg);
}

uint8_t monochrome_attribute(uint8_t attr) {
  const uint8_t kept = attr & 0x88;  // blink and bright
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  const bool light_bg = bg == 3 || bg == 6 || bg == 7;  // cyan, brown, white
  if ((attr & 0x77) == 0x01) return attr;
  if (attr & 0x08) return static_cast<uint8_t>(kept | (light_bg ? 0x70 : 0x07));
  if (fg == bg) return 0;
  if (!light_bg && fg != 0) return static_cast<uint8_t>(kept | 0x07);
  return static_cast<uint8_t>(kept | 0x70);
}

bool monochrome_invisible(uint8_t attr) { return (monochrome_attribute(attr) & 0x77) == 0; }

std::string sgr_for_attribute(uint8_t attr, ColourMode mode) {
  std::string s = "\x1b[0";
  if (mode == ColourMode::kMonochrome) {
    const uint8_t m = monochrome_attribute(attr);
    if (m & 0x08) s += ";1";
    if ((m & 0x77) == 0x01) s += ";4";
    if ((m & 0x77) == 0x70) s += ";7";
    if (m & 0x80) s += ";5";
    return s + "m";
  }
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  s += ";";
  s += std::to_string((attr & 0x08 ? 90 : 30) + ansi_colour(fg));
  s += ";";
  s += std::to_string(40 + ansi_colour(bg));
  if (attr & 0x80) s += ";5";
  return s + "m";
}

ColourMode colour_mode_from_environment() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0' ? ColourMode::kMonochrome : ColourMode::kColour;
}

}  // namespace tagset::platform
