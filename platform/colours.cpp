#include "platform/colours.h"

#include <cstdlib>

#include "platform/cube_colours.h"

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
  if (mode == ColourMode::k256 || mode == ColourMode::kDirect) {
    const CubeColours c = cube_colours(attr);
    auto colour = [&](const char* which, uint8_t index) {
      s += which;
      if (mode == ColourMode::k256) {
        s += "5;" + std::to_string(index);
      } else {
        const Rgb rgb = cube_rgb(index);
        s += "2;" + std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" + std::to_string(rgb.b);
      }
    };
    colour(";38;", c.fg);
    colour(";48;", c.bg);
    if (attr & 0x80) s += ";5";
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

ColourMode colour_mode_for(int colours, bool direct) {
  const char* v = std::getenv("NO_COLOR");
  if ((v != nullptr && *v != '\0') || colours < 8) return ColourMode::kMonochrome;
  if (direct) return ColourMode::kDirect;
  return colours >= 256 ? ColourMode::k256 : ColourMode::kColour;
}

}  // namespace tagset::platform
