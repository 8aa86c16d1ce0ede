#include "screen/statements.h"

#include <algorithm>

#include "platform/bytes.h"
#include "core/runtime.h"
#include "format/picture.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/entries.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

int value_or(Operand id, int fallback) { return id == kOmitted ? fallback : get_long(id); }

struct Rect {
  int row, col, rows, cols;
};

Rect rect_of(Operand row, Operand col, Operand rows, Operand cols) {
  const Display& d = state().display;
  if (row == kOmitted && col == kOmitted && rows == kOmitted && cols == kOmitted) return {1, 1, 25, 80};
  Rect r{value_or(row, d.row), value_or(col, d.col), value_or(rows, d.rows), value_or(cols, d.cols)};
  r.row = std::clamp(r.row, 1, 25);
  r.col = std::clamp(r.col, 1, 80);
  r.rows = std::clamp(r.rows, 0, 26 - r.row);
  r.cols = std::clamp(r.cols, 0, 81 - r.col);
  return r;
}

uint8_t output_colour() {
  const Display& d = state().display;
  return d.forcing ? d.forced : d.colour;
}

}  // namespace

void blank_area(Operand row, Operand col, Operand rows, Operand cols) {
  const Rect r = rect_of(row, col, rows, cols);
  fill_area(r.row, r.col, r.rows, r.cols, ' ', output_colour());
}

void scroll_area(Operand row, Operand col, Operand rows, Operand cols, Operand count) {
  const Rect r = rect_of(row, col, rows, cols);
  int n = count == kOmitted ? 1 : get_long(count);
  if (n == 0 || n > 25 || n < -25) n = 1;
  const uint8_t colour = output_colour();
  auto& cells = display().cells;
  const int shift = std::min(std::abs(n), r.rows);
  if (n > 0) {
    for (int y = 0; y + shift < r.rows; ++y)
      std::copy_n(&cells[r.row - 1 + y + shift][r.col - 1], r.cols, &cells[r.row - 1 + y][r.col - 1]);
    fill_area(r.row + r.rows - shift, r.col, shift, r.cols, ' ', colour);
  } else {
    for (int y = r.rows - 1; y - shift >= 0; --y)
      std::copy_n(&cells[r.row - 1 + y - shift][r.col - 1], r.cols, &cells[r.row - 1 + y][r.col - 1]);
    fill_area(r.row, r.col, shift, r.cols, ' ', colour);
  }
}

void show_value(Operand row, Operand col, Operand value, Operand picture) {
  const Display& d = state().display;
  const int r = value_or(row, d.row), c = value_or(col, d.col);
  std::string text;
  if (picture != kOmitted) {
    const uint8_t* pic = rt().descriptor(picture);
    Ref v = rt().resolve(value, Access::kRead);
    text = v.is_string_class() && v.type != Type::kPicture ? padded(as_text(v), picture_width(pic))
                                                           : format_value(as_text(v), pic);
  } else {
    text = get_text(value);
  }
  write_text(text, r, c, -1, output_colour());
}

void set_cursor(Operand row, Operand col) {
  if (row == kOmitted || col == kOmitted) {
    hide_cursor();
    return;
  }
  using platform::CursorShape;
  show_cursor(get_long(row), get_long(col), state().input.insert ? CursorShape::kHalfBlock : CursorShape::kUnderline);
}

void set_colour(Operand foreground, Operand background, Operand border) {
  Display& d = state().display;
  if (foreground == kOmitted && background == kOmitted && border == kOmitted) {
    d.forcing = false;
    return;
  }
  d.forcing = true;
  d.forced = forced_attr(value_or(foreground, d.forced & 0x0F), value_or(background, (d.forced >> 4) & 7));
  d.colour = d.forced;
  if (border != kOmitted) display().border = static_cast<uint8_t>(get_long(border) & 0x0F);
}

namespace {

enum class Geo { kRow, kCol, kRows, kCols };

int geometry(Operand field, Geo g) {
  const Display& d = state().display;
  const int fallback[] = {d.row, d.col, d.rows, d.cols};
  ScreenContext* s = current_screen();
  if (field == kOmitted || s == nullptr) return fallback[static_cast<int>(g)];
  const uint8_t* desc = rt().descriptor(field);
  if (desc[0] == kScreenHeader) {
    // The screen itself: its origin and its size.
    for (auto it = state().stack.rbegin(); it != state().stack.rend(); ++it)
      if ((*it)->header == desc) s = it->get();
    const int v[] = {s->row, s->col, desc[kHdrHeight] ? desc[kHdrHeight] : 25, desc[kHdrWidth] ? desc[kHdrWidth] : 80};
    return v[static_cast<int>(g)];
  }
  const uint8_t* e = nullptr;
  if (is_input_kind(desc[0])) {
    e = desc;
  } else {
    const int n = get_long(field);
    if (n >= 1 && n <= static_cast<int>(s->fields.size())) e = s->fields[n - 1].d;
  }
  if (e == nullptr) return fallback[static_cast<int>(g)];
  auto [row, col] = entry_pos(*s, e, current_instance(*s, group_of(*s, e)));
  const int height = 1;
  const int v[] = {row, col, height, entry_width(*s, e)};
  return v[static_cast<int>(g)];
}

}  // namespace

int field_row(Operand field) { return geometry(field, Geo::kRow); }
int field_col(Operand field) { return geometry(field, Geo::kCol); }
int field_rows(Operand field) { return geometry(field, Geo::kRows); }
int field_cols(Operand field) { return geometry(field, Geo::kCols); }

}  // namespace tagset::screen
