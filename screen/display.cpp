#include "screen/display.h"

#include "core/runtime.h"
#include "screen/colour.h"
#include "screen/row_left_out.h"

namespace tagset::screen {

ScreenState& state() { return rt().layer<ScreenState>(); }

ScreenContext* current_screen() {
  auto& stack = state().stack;
  return stack.empty() ? nullptr : stack.back().get();
}

platform::Screen& display() { return state().display.screen; }

uint8_t map_attr(uint8_t attr) {
  const Display& d = state().display;
  const uint8_t a = remap_attr(attr, d.remap);
  return d.mono ? mono_attr(a) : a;
}

namespace {
bool inside(int row, int col) { return row >= 1 && row <= platform::kRows && col >= 1 && col <= platform::kCols; }
}  // namespace

void put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (!inside(row, col)) return;
  display().cells[row - 1][col - 1] = Cell{ch, map_attr(attr)};
}

Cell cell_at(int row, int col) { return inside(row, col) ? display().cells[row - 1][col - 1] : Cell{' ', 0}; }

void write_text(std::string_view text, int row, int col, int length, uint8_t attr) {
  const int n = length >= 0 ? length : static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    const uint8_t ch = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
    put_cell(row, col + i, ch, attr);
  }
}

void fill_area(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) put_cell(row + r, col + c, ch, attr);
}

std::vector<Cell> save_area(int row, int col, int rows, int cols) {
  std::vector<Cell> out;
  out.reserve(static_cast<size_t>(rows > 0 && cols > 0 ? rows * cols : 0));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) out.push_back(cell_at(row + r, col + c));
  return out;
}

void restore_area(const std::vector<Cell>& cells, int row, int col, int rows, int cols) {
  size_t i = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols && i < cells.size(); ++c, ++i)
      if (inside(row + r, col + c)) display().cells[row + r - 1][col + c - 1] = cells[i];
}

std::string display_row(int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(cell_at(row, c).ch));
  return out;
}

void flush_display() {
  platform::Terminal* t = rt().platform().terminal;
  if (t == nullptr) return;
  platform::Screen& d = display();
  d.row_left_out = choose_row_left_out(d, rows_to_keep(), d.row_left_out);
  t->present(d);
}

void show_cursor(int row, int col, platform::CursorShape shape) {
  auto& s = display();
  s.cursor_row = row;
  s.cursor_col = col;
  s.cursor_shape = shape;
  s.cursor_visible = true;
}

void hide_cursor() { display().cursor_visible = false; }

}  // namespace tagset::screen
