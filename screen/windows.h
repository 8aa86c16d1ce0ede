// Runtime windows drawn by the screen layer itself: a framed box with an optional
// shadow, in the runtime's message colours.
#pragma once
#include <cstdint>
#include <string_view>

namespace tagset::screen {

// The runtime's message colour (bright white on red).
inline constexpr uint8_t kMessageColour = 0x4F;

// A box of `rows` x `cols` at row, col, filled with blanks in `attr`; `double_line`
// chooses the frame; with `shadow` the column right of it and the row below it dim.
void draw_box(int row, int col, int rows, int cols, uint8_t attr, bool double_line, bool shadow);
// Writes `text` centred in `width` columns from `col`: (w - n + 1) / 2 blanks before it.
void write_centred(std::string_view text, int row, int col, int width, uint8_t attr);

}  // namespace tagset::screen
