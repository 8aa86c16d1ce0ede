// The PC attributes on terminals with 256 colours or direct colour: the PC's sixteen
// colours taken from the fixed part of the 256-colour table (the 6 x 6 x 6 cube and the
// grey ramp, the same in every terminal, unlike the first sixteen, which each terminal
// and theme sets as it likes), and for each attribute a foreground that stands out from
// its background by a contrast ratio of at least 4.5:1 (WCAG 2).
//
// Two kinds of attribute keep their colours as they are: a foreground of the background's
// own colour (nothing is meant to show) and dark grey on black (dim on purpose: window
// shadows, the used labels of START AT LABEL).
#pragma once
#include <cstdint>

namespace tagset::platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour of an entry 16 to 255 of the 256-colour table.
Rgb cube_rgb(int index);

// WCAG 2: the relative luminance of a colour (0 to 1), and the contrast ratio of two
// colours (1 to 21).
double relative_luminance(Rgb c);
double contrast_ratio(Rgb a, Rgb b);
inline constexpr double kMinContrast = 4.5;

// The 256-colour table entries (16 to 255) that show an attribute's foreground and
// background (blink is not a colour and is left to the caller).
struct CubeColours {
  uint8_t fg = 0, bg = 0;
};
CubeColours cube_colours(uint8_t attr);

}  // namespace tagset::platform
