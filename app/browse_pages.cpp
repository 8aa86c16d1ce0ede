// The building blocks of the browse list: the page read around the key's position
// (first, last, around a record, in place), its rows shown, the highlighted row.
#include <string>

#include "app/browse.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/memory_table.h"
#include "core/runtime.h"
#include "core/value.h"
#include "files/statements.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "screen/statements.h"

namespace tagset::app {

using namespace files;

namespace {

Operand num(int32_t v) { return rt().push_long(v); }

}  // namespace

// --- building blocks ----------------------------------------------------------------

void Browse::blank_list() {
  screen::set_colour(arg(0, list_colour & 0x0F), arg(1, list_colour >> 4), kOmitted);
  screen::blank_area(arg(0, list_row_), arg(1, list_col_), arg(2, page_size), arg(3, bar_width));
  screen::set_colour(kOmitted, kOmitted, kOmitted);
}

void Browse::scroll_list(int lines) {
  screen::set_colour(arg(0, list_colour & 0x0F), arg(1, list_colour >> 4), kOmitted);
  screen::scroll_area(arg(0, list_row_), arg(1, list_col_), arg(2, page_size), arg(3, bar_width), arg(4, lines));
  screen::set_colour(kOmitted, kOmitted, kOmitted);
}

void Browse::first_page() {
  note_stamp();
  blank_list();
  table_free(table);
  clear(record, -1);
  put(row_pos, 0);
  SET(key);
  for (int i = 0; i < page_size; ++i)
    if (!read_next()) break;
  show_page();
}

void Browse::last_page() {
  note_stamp();
  const int32_t row = get_long(index);
  blank_list();
  table_free(table);
  clear(record, 1);
  SET(key);
  for (int i = 0; i < page_size; ++i)
    if (!read_previous()) break;
  put(index, row);
  show_page();
}

void Browse::find() {
  note_stamp();
  if (when(target != 0)) {
    SET(key, key, num(target));
  } else {
    // The first record not below the buffer's key value; positioned on it with its
    // position, so the next read gives that record itself (even the key's first).
    SET(key, key);
    if (when(!IS_EOF(file))) {
      NEXT(file);
      if (when(error_code() == kErrNone)) {
        target = POINTER(file);
        SET(key, key, num(target));
      }
    }
  }
  table_free(table);
  fill_from_here();
}

void Browse::fill_from_here() {
  const int32_t had = table_count(table);
  bool ended = false;
  for (int i = 0; i < page_size && !ended; ++i) ended = !read_next();
  if (when(ended && had == 0)) {
    // Too near the end for a full page: show the last page, which ends there.
    last_page();
  } else {
    show_page();
  }
}

void Browse::refresh() {
  note_stamp();
  if (when(table_count(table) == 0)) {
    first_page();
    return;
  }
  position_at_row(1);
  table_free(table);
  fill_from_here();
}

bool Browse::get_selected() {
  table_get(table, get_long(index));
  if (when(error_code() != kErrNone)) return false;
  GET(file, num(get_long(row_pos)));
  return error_code() == kErrNone;
}

void Browse::call_for_selected(Operand procedure) {
  if (when(on_field(point))) get_selected();
  invoke_procedure(procedure);
  refresh();
}

void Browse::key_into_record() {
  for (const BrowseColumn& c : key_columns) let(c.record, c.row);
}

// Positions the key on row n's key value and record position.
void Browse::position_at_row(int32_t n) {
  table_get(table, n);
  key_into_record();
  SET(key, key, num(get_long(row_pos)));
}

// Reads past row n's own record (forward or back), so that the next read gives the
// record beside it. When another station has deleted that record meanwhile, the read
// gave the neighbour itself, which is still to be shown: the file is positioned at
// the row's place again, and the next read gives that neighbour.
void Browse::step_over_row(int32_t n, bool forward) {
  position_at_row(n);
  if (forward)
    NEXT(file);
  else
    PREVIOUS(file);
  if (when(error_code() == kErrNone && POINTER(file) != get_long(row_pos))) position_at_row(n);
}

bool Browse::position_after_last() {
  const int32_t n = table_count(table);
  if (when(n == 0)) return false;
  step_over_row(n, true);
  return true;
}

bool Browse::position_before_first() {
  if (when(table_count(table) == 0)) return false;
  step_over_row(1, false);
  return true;
}

void Browse::fill_row() {
  for (const BrowseColumn& c : columns) let(c.row, c.record);
  put(row_pos, POINTER(file));
}

bool Browse::read_next() {
  if (when(IS_EOF(file))) return false;
  NEXT(file);
  if (when(error_code() != kErrNone)) return false;
  fill_row();
  table_add(table);
  if (when(table_count(table) > page_size)) {
    table_get(table, 1);
    table_delete(table);
  }
  return true;
}

bool Browse::read_previous() {
  if (when(IS_BOF(file))) return false;
  PREVIOUS(file);
  if (when(error_code() != kErrNone)) return false;
  fill_row();
  table_add(table, true);
  if (when(table_count(table) > page_size)) {
    table_get(table, page_size + 1);
    table_delete(table);
  }
  return true;
}

void Browse::show_row() {
  for (const BrowseColumn& c : columns)
    if (c.entry != kOmitted) let(c.entry, c.row);
  if (on_show_row) on_show_row();
}

void Browse::show_page() {
  const int32_t n = table_count(table);
  // The bar stays on its line; a page that has grown shorter puts it on its last row.
  const int32_t chosen_before = get_long(index);
  int32_t chosen = n > 0 && chosen_before > n ? n : chosen_before;
  for (int32_t i = 1; i <= n; ++i) {
    table_get(table, i);
    put(index, i);
    show_row();
    if (when(target != 0 && get_long(row_pos) == target)) chosen = i;
  }
  put(index, chosen);
  target = 0;
  clear(record);
}

// --- the highlighted row ---------------------------------------------------------------

int32_t Browse::marked_position() {
  const int32_t row = get_long(index);
  if (when(row < 1 || row > table_count(table))) return 0;
  table_get(table, row);
  return get_long(row_pos);
}

bool Browse::show_record(int32_t position) {
  GET(file, num(position));
  if (when(error_code() != kErrNone)) return false;
  target = position;
  find();
  return true;
}

void Browse::show_bar() {
  hide_bar();
  const int32_t row = get_long(index);
  if (when(row < 1 || row > table_count(table))) return;
  bar_at_ = list_row_ + row - 1;  // the point field's place on the screen
  bar_col_ = list_col_;
  under_bar_ = screen::save_area(bar_at_, bar_col_, 1, bar_width);
  const uint8_t bar = screen::reverse_attr(list_colour);
  for (int c = 0; c < bar_width; ++c)
    screen::put_cell(bar_at_, bar_col_ + c, under_bar_[static_cast<size_t>(c)].ch, bar);
}

void Browse::hide_bar() {
  if (under_bar_.empty()) return;
  screen::restore_area(under_bar_, bar_at_, bar_col_, 1, bar_width);
  under_bar_.clear();
}

void Browse::redraw_rows() {
  blank_list();
  const int32_t row = get_long(index);
  for (int32_t i = 1; i <= table_count(table); ++i) {
    table_get(table, i);
    put(index, i);
    show_row();
  }
  put(index, row);
}

}  // namespace tagset::app
