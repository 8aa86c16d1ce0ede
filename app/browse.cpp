#include "app/browse.h"

#include <string>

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
#include "files/key_lookup.h"
#include "files/statements.h"
#include "screen/bottom_note.h"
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
                  .each_turn = [this] {
                    put(G.action, saved_action_);
                    if (each_turn) each_turn(*this);
                  },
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
    screen::note_on_bottom_row(
        deleted_words_ + " DELETED" + (more.empty() ? "" : ", " + more) + " - (CTRL-Z) PUTS IT BACK",
        screen::NoteLasts::kUntilKey);
  }
  target = neighbour;
  refresh();
}

// Ctrl-Z: the record last deleted from the list goes back into the file as it was,
// with its keys, and the bar goes to it.
void Browse::put_back() {
  if (when(!can_put_back_)) {
    tagset::beep();
    screen::note_on_bottom_row("NOTHING DELETED HERE TO PUT BACK", screen::NoteLasts::kUntilKey);
    return;
  }
  let(record, deleted_);
  ADD(file);
  if (when(error_code() != kErrNone)) {
    // Another station has taken its number or name meanwhile: it stays to put back.
    tagset::beep();
    screen::note_on_bottom_row("CANNOT PUT BACK " + deleted_words_ + ": " + clip(error_text()),
                               screen::NoteLasts::kUntilKey);
    return;
  }
  can_put_back_ = false;
  target = POINTER(file);
  find();
  screen::note_on_bottom_row(deleted_words_ + " PUT BACK", screen::NoteLasts::kUntilKey);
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
  screen::read_key();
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

}  // namespace tagset::app
