#include "app/browse.h"

#include <string>

#include "app/bottom_word.h"
#include "app/globals.h"
#include "app/window_loop.h"
#include "core/area_builder.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/memory_table.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "core/value.h"
#include "files/statements.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

using namespace files;
namespace keys = tagset::keys;

namespace {

// One operand as an intermediate. Statements taking several computed operands use
// the browse's argument variables instead, as intermediates are taken newest first.
Operand num(int32_t v) { return rt().push_long(v); }

bool is_locator_char(uint16_t key) { return key >= 32 && key <= 254; }

}  // namespace

// --- the procedure ----------------------------------------------------------------

void Browse::declare_variables(AreaBuilder& b) {
  index = b.byte_var(1);
  for (Operand& a : args_) a = b.long_var();
}

void Browse::declare_locator(AreaBuilder& b, int width) {
  has_locator = true;
  locator.width = width;
  locator.text = b.string_var(static_cast<uint8_t>(width));
}

void Browse::declare_undo(AreaBuilder& b, int record_length) {
  deleted_ = b.string_var(static_cast<uint8_t>(record_length));
}

void Browse::place_locator(screen::ScreenBuilder& s, int row, int col, Operand record_field, Operand by_key) {
  locator.entry = s.blank(row, col, locator.width, screen::colour_of(0x70));
  locator.row = row;
  locator.col = col;
  locator.record = record_field;
  locator.key = by_key;
}

void Browse::begin_list(screen::ScreenBuilder& s, int rows, int row, int col, int bar_cols) {
  first_ = s.placeholder();
  lead_in_ = s.placeholder();
  s.repeat(rows, 1, 1, 0, index);
  point = s.point(row, col, 1, bar_cols, index, {.back_ref = 0xC000 - 1});
  page_size = rows;
  bar_width = bar_cols;
}

Operand Browse::arg(int n, int32_t v) {
  put(args_[n], v);
  return args_[n];
}

void Browse::run() {
  saved_action_ = get_long(G.action);
  screen::open_screen(screen);
  screen::set_cursor(kOmitted, kOmitted);
  put(index, 1);
  target = 0;
  list_row_ = screen::field_row(point);
  list_col_ = screen::field_col(point);
  locator_length_ = 0;
  can_put_back_ = false;
  if (when(saved_action_ == kLookupAction)) {
    // Lookup: start at the file's current record, or at the first one not below the
    // key value the record buffer holds.
    target = POINTER(file);
    if (when(target == 0)) {
      SET(key, key);
      if (when(!IS_EOF(file))) {
        NEXT(file);
        if (when(error_code() == kErrNone)) target = POINTER(file);
      }
    }
    find();
  } else {
    first_page();
  }
  list_open_ = true;
  leave_ = false;
  std::vector<uint16_t> keys_of_the_list = alerts;
  keys_of_the_list.push_back(keys::kWatchKey);
  if (deleted_ != kOmitted) keys_of_the_list.push_back(keys::kCtrlZ);
  WindowLoop loop{.fields = {{first_, [this] { return first_turn(); }},
                             {lead_in_, [this] { return lead_in_turn(); }},
                             {.field = point, .completed = [this] { return list_turn(); }, .own_ctrl_enter = true}},
                  .alerts = keys_of_the_list,
                  .on_alert = [this](uint16_t k) { return alert_turn(k); },
                  .each_turn = [this] { put(G.action, saved_action_); },
                  .key_watch = [this] { return watch_file(); }};
  run_window(loop);
  table_free(table);
}

Next Browse::alert_turn(uint16_t key_read) {
  const int32_t rows_before = table_count(table);
  if (key_read == keys::kWatchKey)
    changed_elsewhere();
  else if (key_read == keys::kCtrlZ && deleted_ != kOmitted)
    put_back();
  else if (on_alert)
    on_alert(*this, key_read);
  if (has_locator) locator_show();  // the window the handler opened took the cursor
  // Back to the list for a key of its own: going on from the field after it would
  // run through the placeholders with the key the handler left behind (F10 again,
  // or an Esc or Ctrl-Esc of the window it called, which would leave the list).
  go_to_field(point);
  wait_if_emptied(rows_before);
  return leave_ ? Next::kLeave : Next::kStay;
}

// Reached without Esc (which leaves the list anyway): nothing is left to list.
Next Browse::first_turn() { return when(!list_open_) ? Next::kLeave : Next::kStay; }

Next Browse::lead_in_turn() {
  const bool back = lead_in(first_, point);
  if (has_locator) {
    locator_length_ = 0;
    locator_show();
    if (back) screen::set_cursor(kOmitted, kOmitted);
  }
  return Next::kStay;
}

Next Browse::list_turn() {
  const int32_t rows_before = table_count(table);
  list_key(screen::last_key());
  wait_if_emptied(rows_before);
  return leave_ ? Next::kLeave : Next::kStay;
}

void Browse::list_key(uint16_t key_read) {
  // The list is the last field: back to it directly, not round through the
  // placeholders (which would end the locator's text), unless a handler says otherwise.
  go_to_field(point);
  if (has_locator) locator_key(key_read);
  if (when(table_count(table) == 0)) {
    // Nothing listed: every key adds.
    add();
    return;
  }
  Selection k(num(key_read));
  if (k.equals(keys::kIns)) {
    add();
  } else if (k.equals(keys::kEnter) || k.equals(keys::kCtrlEnter)) {
    enter(key_read);
  } else if (k.equals(keys::kDel)) {
    remove();
  } else if (k.equals(keys::kDown)) {
    down();
  } else if (k.equals(keys::kPgDn)) {
    page_down();
  } else if (k.equals(keys::kCtrlPgDn)) {
    last_page();
    put(index, table_count(table));
  } else if (k.equals(keys::kUp)) {
    up();
  } else if (k.equals(keys::kPgUp)) {
    page_up();
  } else if (k.equals(keys::kCtrlPgUp)) {
    first_page();
    put(index, 1);
  }
}

void Browse::close_if_empty() {
  if (when(table_count(table) == 0)) {
    list_open_ = false;
    go_to_field(first_);
  }
}

void Browse::add() {
  if (on_add) {
    on_add(*this);
  } else if (form == kOmitted) {
    first_page();
  } else {
    const int32_t marked = marked_position();
    clear(record);
    screen::update_fields(kOmitted, kOmitted);
    SET(file);
    run_form(kAddAction);
    if (when(get_long(G.action) == kNoAction)) {
      target = POINTER(file);
      first_page();
    } else {
      // Nothing added: the page and the bar stay where they were.
      target = marked;
      refresh();
    }
  }
  close_if_empty();
}

void Browse::enter(uint16_t key_read) {
  const bool got = get_selected();
  if (when(saved_action_ == kLookupAction && key_read == keys::kEnter && got)) {
    // A lookup choice: the record stays in the buffer for the caller.
    put(G.action, kNoAction);
    leave_ = true;
    return;
  }
  if (when(!got)) {
    target = POINTER(file);
    find();
    return;
  }
  if (when(form == kOmitted)) return;
  run_form(kChangeAction);
  if (when(get_long(G.action) == kNoAction)) {
    target = POINTER(file);
    find();
  }
}

// After a delete the bar stays in its place: on the record after the one deleted (on
// the one before it when that was the page's last row). The list keeps the record
// to put back with Ctrl-Z, and the bottom row says so.
void Browse::remove() {
  if (when(form == kOmitted)) return;
  const int32_t row = get_long(index);
  int32_t neighbour = 0;
  for (int32_t n : {row + 1, row - 1}) {
    if (when(neighbour != 0 || n < 1 || n > table_count(table))) continue;
    table_get(table, n);
    neighbour = get_long(row_pos);
  }
  if (when(!get_selected())) return;
  run_form(kDeleteAction);
  if (when(get_long(G.action) != kNoAction)) return;
  if (deleted_ != kOmitted) {
    let(deleted_, record);
    can_put_back_ = true;
    deleted_words_ = describe ? describe() : "THE RECORD";
    const std::string more = deleted_more ? deleted_more() : "";
    say_on_bottom_row(deleted_words_ + " DELETED" + (more.empty() ? "" : ", " + more) + " - (CTRL-Z) PUTS IT BACK");
  }
  target = neighbour;
  refresh();
}

// Ctrl-Z: the record last deleted from the list goes back into the file as it was,
// with its keys, and the bar goes to it.
void Browse::put_back() {
  if (when(!can_put_back_)) {
    tagset::beep();
    say_on_bottom_row("NOTHING DELETED HERE TO PUT BACK");
    return;
  }
  let(record, deleted_);
  ADD(file);
  if (when(error_code() != kErrNone)) {
    // Another station has taken its number or name meanwhile: it stays to put back.
    tagset::beep();
    say_on_bottom_row("CANNOT PUT BACK " + deleted_words_ + ": " + clip(error_text()));
    return;
  }
  can_put_back_ = false;
  target = POINTER(file);
  find();
  say_on_bottom_row(deleted_words_ + " PUT BACK");
  if (on_put_back) on_put_back();
}

// Another station has changed the file since the page was read: the page is read
// again in place, the bar on the record it was on.
void Browse::changed_elsewhere() {
  target = marked_position();
  refresh();
}

uint16_t Browse::watch_file() { return CHANGE_STAMP(file) != seen_stamp_ ? keys::kWatchKey : 0; }

void Browse::note_stamp() { seen_stamp_ = CHANGE_STAMP(file); }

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

void Browse::run_form(int32_t action) {
  put(G.action, action);
  invoke_procedure(form);
  if (has_locator) locator_show();
}

// A turn that began with rows and ends with none (the last one deleted here, or the
// page rebuilt after another station deleted what it showed): the empty list waits
// for a key. Going on instead, the list field would complete at once, with no row
// to point at, and act again on the key of this turn: the form opened for a row
// that is gone, F10 printed the category list over and over.
void Browse::wait_if_emptied(int32_t rows_before) {
  if (when(!leave_ && list_open_ && rows_before > 0 && table_count(table) == 0)) empty_list_key();
}

// The empty list stays on show until a key. Esc (or Ctrl-Esc) leaves the browse;
// any other key adds, as on an empty list.
void Browse::empty_list_key() {
  show_bottom_word();
  screen::read_key();
  take_bottom_word_away();
  const uint16_t key_read = screen::last_key();
  if (when(key_read == keys::kEsc || key_read == keys::kCtrlEsc)) {
    leave_ = true;
    return;
  }
  if (when(key_read == keys::kCtrlZ && can_put_back_)) {
    put_back();
    return;
  }
  add();
}

void Browse::down() {
  if (when(!position_after_last())) return;
  const int32_t before = table_count(table);
  if (when(!read_next())) return;
  if (when(before < page_size)) {
    // The page had room (another station added records): no scrolling needed.
    show_page();
    put(index, table_count(table));
    return;
  }
  scroll_list(1);
  table_get(table, table_count(table));
  put(index, table_count(table));
  show_row();
}

void Browse::up() {
  if (when(!position_before_first())) return;
  const int32_t before = table_count(table);
  if (when(!read_previous())) return;
  if (when(before < page_size)) {
    show_page();
    put(index, 1);
    return;
  }
  scroll_list(-1);
  table_get(table, 1);
  put(index, 1);
  show_row();
}

void Browse::page_down() {
  if (when(!position_after_last())) return;
  bool ended = false;
  for (int i = 0; i < page_size && !ended; ++i) ended = !read_next();
  show_page();
  if (when(ended || IS_EOF(file))) put(index, table_count(table));
}

void Browse::page_up() {
  if (when(!position_before_first())) return;
  bool ended = false;
  for (int i = 0; i < page_size && !ended; ++i) ended = !read_previous();
  show_page();
  if (when(ended || IS_BOF(file))) put(index, 1);
}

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

// --- the locator -----------------------------------------------------------------------

void Browse::locator_show() {
  std::string text = get_text(locator.text);
  text.resize(static_cast<size_t>(locator_length_), ' ');
  put(locator.text, text);
  let(locator.entry, locator.text);
  const int row = screen::field_row(screen) + locator.row - 1;
  const int col = screen::field_col(screen) + locator.col - 1 + locator_length_;
  screen::set_cursor(arg(0, row), arg(1, col));
}

void Browse::locator_search() {
  std::string text = get_text(locator.text);
  text.resize(static_cast<size_t>(locator_length_));
  put(locator.record, text);
  const Operand by = locator.key == kOmitted ? key : locator.key;
  SET(by, by);
  bool found = false;
  if (when(!IS_EOF(file))) {
    NEXT(file);
    found = error_code() == kErrNone;
  }
  if (when(!found)) {
    // Beyond every name: the last one.
    SET(by);
    PREVIOUS(file);
    found = error_code() == kErrNone;
  }
  if (when(!found)) return;
  // The record found is in the buffer: the list's own key is positioned on it.
  target = POINTER(file);
  SET(key, key, num(target));
  table_free(table);
  fill_from_here();
}

void Browse::locator_key(uint16_t key_read) {
  if (when(is_locator_char(key_read) || key_read == keys::kBackspace)) {
    if (key_read == keys::kBackspace) {
      if (when(locator_length_ > 0)) --locator_length_;
    } else if (when(locator_length_ < locator.width)) {
      std::string text = get_text(locator.text);
      text.resize(static_cast<size_t>(locator_length_), ' ');
      text.push_back(static_cast<char>(key_read));
      put(locator.text, text);
      ++locator_length_;
    }
    locator_show();
    std::string text = get_text(locator.text);
    text.resize(static_cast<size_t>(locator_length_));
    put(locator.record, text);
    // Searched at every key, even when more are typed ahead: the key after them may
    // be one the list field handles itself (Down, Home), which must act on the page
    // the text asked for.
    if (when(locator_length_ > 0)) locator_search();
    return;
  }
  // Any other key ends the locator.
  locator_length_ = 0;
  locator_show();
}

}  // namespace tagset::app
