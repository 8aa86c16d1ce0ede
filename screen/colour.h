// Attribute arithmetic: reverse video, the 16-entry remapping table and the
// reduction of colours for a monochrome display.
#pragma once
#include <array>
#include <cstdint>

namespace tagset::screen {

// Foreground bits 0-2 and background bits 4-6 swap; bright (3) and blink (7) stay.
inline uint8_t reverse_attr(uint8_t a) {
  return static_cast<uint8_t>((a & 0x88) | ((a & 0x07) << 4) | ((a & 0x70) >> 4));
}

// Remaps both nibbles of `a` through `table`, each nibble (0-15) as its own index.
inline uint8_t remap_attr(uint8_t a, const std::array<uint8_t, 16>& table) {
  return static_cast<uint8_t>((table[a & 0x0F] & 0x0F) | ((table[a >> 4] & 0x0F) << 4));
}

// The monochrome reduction: blink and bright survive, underline (colour bits 01h)
// stays, everything else becomes normal, reverse or invisible.
uint8_t mono_attr(uint8_t a);

// The attribute `set_colour` forces: foreground & 0Fh, bit 4 of the foreground as
// blink, background & 7 in the high nibble.
inline uint8_t forced_attr(int foreground, int background) {
  return static_cast<uint8_t>((foreground & 0x0F) | ((foreground & 0x10) << 3) | ((background & 7) << 4));
}

}  // namespace tagset::screen
