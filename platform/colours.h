// Colours: PC text attributes on a terminal.
//
// A PC attribute byte:      bit 7     bits 6-4      bit 3    bits 2-0
//                           blink     background    bright   foreground
// PC colour bits are 0 blue, 1 green, 2 red; ANSI colour numbers have red in bit 0 and
// blue in bit 2, so the two are swapped on the way out.
#pragma once
#include <cstdint>
#include <string>

namespace tagset::platform {

// Applies a 16-entry colour remapping table: each nibble (0 to 15) is looked up on its own.
// The high nibble keeps its blink bit through the table like any other colour bit.
uint8_t remap_attribute(const uint8_t table[16], uint8_t attr);

// Reduces an attribute to what a monochrome display shows. Blink and bright are kept; an
// underline attribute (colour bits 0x01) stays; a bright foreground gives reverse (0x70) on
// a light background, else normal (0x07); foreground equal to background gives 0
// (invisible); any other pair gives normal on a dark background with a non-zero
// foreground, else reverse. Light backgrounds are those with the green bit (green, cyan,
// brown, white), which are the bright-looking ones. Mapping twice changes nothing.
uint8_t monochrome_attribute(uint8_t attr);

// The ANSI colour number (0-7) of a PC colour (0-7).
constexpr int ansi_colour(int pc_colour) {
  return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2);
}

enum class ColourMode : uint8_t {
  kColour,      // the 16 ANSI colours (8 and their bright forms), as the terminal's palette has them
  k256,         // the PC colours from the fixed part of the 256-colour table, readable (cube_colours.h)
  kDirect,      // the same colours as 24-bit RGB
  kMonochrome,  // NO_COLOR, or a terminal without colours: bold, underline, reverse and blink only
};

// The complete SGR sequence ("\x1b[0;...m") that sets up `attr`. In monochrome mode the
// attribute is reduced first and only normal, reverse, underline, bold and blink are used.
std::string sgr_for_attribute(uint8_t attr, ColourMode mode);

// True when `attr` shows nothing in monochrome mode (characters are drawn as blanks).
bool monochrome_invisible(uint8_t attr);

// The colour mode for a terminal of `colours` colours (its terminfo entry's count) that
// may show direct colour: monochrome below 8 colours or when NO_COLOR is set and not empty,
// the 16 colours below 256.
ColourMode colour_mode_for(int colours, bool direct);

}  // namespace tagset::platform
