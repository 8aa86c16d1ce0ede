/*
 * Draws framed boxes and centred text straight into the screen cells, without saving what they
 * overwrite.
 */
#include "screen/windows.h"

#include "screen/display.h"

namespace tagset::screen {

void draw_box(int row, int col, int rows, int cols, uint8_t attr, bool double_line, bool shadow) {
  const uint8_t h = double_line ? 0xCD : 0xC4, v = double_line ? 0xBA : 0xB3;
  const uint8_t tl = double_line ? 0xC9 : 0xDA, tr = double_line ? 0xBB : 0xBF;
  const uint8_t bl = double_line ? 0xC8 : 0xC0, br = double_line ? 0xBC : 0xD9;
  fill_area(row, col, rows, cols, ' ', attr);
  for (int c = col + 1; c < col + cols - 1; ++c) {
    put_cell(row, c, h, attr);
    put_cell(row + rows - 1, c, h, attr);
  }
  for (int r = row + 1; r < row + rows - 1; ++r) {
    put_cell(r, col, v, attr);
    put_cell(r, col + cols - 1, v, attr);
  }
  put_cell(row, col, tl, attr);
  put_cell(row, col + cols - 1, tr, attr);
  put_cell(row + rows - 1, col, bl, attr);
  put_cell(row + rows - 1, col + cols - 1, br, attr);
  if (!shadow) return;
  // The shadow keeps the characters under it and shows them dim on black.
  for (int r = row + 1; r <= row + rows; ++r) put_cell(r, col + cols, cell_at(r, col + cols).ch, 0x08);
  // Starts at col + 1, so the shadow sits one column in from the left edge: a 3 x 20 box at 5, 10
  // dims columns 11 to 30 of row 8.
  for (int c = col + 1; c <= col + cols; ++c) put_cell(row + rows, c, cell_at(row + rows, c).ch, 0x08);
}

void write_centred(std::string_view text, int row, int col, int width, uint8_t attr) {
  const int n = static_cast<int>(text.size());
  // An odd blank goes to the left: 5 letters in 10 columns get 3 before them. Longer text starts
  // at col and is cut to width.
  const int before = n >= width ? 0 : (width - n + 1) / 2;
  write_text(text.substr(0, static_cast<size_t>(width)), row, col + before, -1, attr);
}

}  // namespace tagset::screen
