#include "screen/row_left_out.h"

#include "core/descriptor_format.h"
#include "screen/display.h"
#include "screen/entries.h"

namespace tagset::screen {

namespace {

using platform::kCols;
using platform::kRows;

bool is_blank(uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }
bool is_vertical_line(uint8_t ch) { return ch == 0xB3 || ch == 0xBA; }  // │ ║
// The code page's shades, box lines and blocks (B0h to DFh).
bool is_line_or_block(uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }

template <class Test>
bool every_cell(const platform::Screen& screen, int row, Test test) {
  for (int c = 0; c < kCols; ++c)
    if (!test(screen.cells[row - 1][c].ch)) return false;
  return true;
}

bool blank_row(const platform::Screen& screen, int row) {
  return every_cell(screen, row, [](uint8_t ch) { return is_blank(ch) || is_vertical_line(ch); });
}

bool line_row(const platform::Screen& screen, int row) {
  return every_cell(screen, row, [](uint8_t ch) { return is_blank(ch) || is_line_or_block(ch); });
}

// Every row an entry stands on, one for each instance of its repeat group.
void keep_entry_rows(const ScreenContext& s, const uint8_t* e, KeptRows* kept) {
  const int instances = instance_count(group_of(s, e));
  for (int i = 1; i <= instances; ++i) {
    const int row = entry_pos(s, e, i).first;
    if (row >= 1 && row <= kRows) kept->set(static_cast<size_t>(row));
  }
}

}  // namespace

int choose_row_left_out(const platform::Screen& screen, const KeptRows& kept, int before) {
  auto free = [&](int row) { return row >= 1 && row < kRows && !kept.test(static_cast<size_t>(row)); };
  if (free(before) && blank_row(screen, before)) return before;
  for (int row = 1; row < kRows; ++row)
    if (free(row) && blank_row(screen, row)) return row;
  for (int row = 1; row < kRows; ++row)
    if (free(row) && line_row(screen, row)) return row;
  for (int row = 1; row < kRows; ++row)
    if (free(row)) return row;
  // Everything must stay (no screen of the program comes near): not the cursor's row.
  return screen.cursor_visible && screen.cursor_row == 1 ? 2 : 1;
}

KeptRows rows_to_keep() {
  KeptRows kept;
  kept.set(kRows);
  const platform::Screen& d = display();
  if (d.cursor_visible && d.cursor_row >= 1 && d.cursor_row <= kRows) kept.set(static_cast<size_t>(d.cursor_row));
  for (const auto& s : state().stack) {
    for (const Field& f : s->fields) {
      if (entry_width(*s, f.d) > 0) keep_entry_rows(*s, f.d, &kept);
      for (const MenuItem& item : f.items) keep_entry_rows(*s, item.d, &kept);
    }
  }
  return kept;
}

}  // namespace tagset::screen
