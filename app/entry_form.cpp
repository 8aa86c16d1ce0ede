#include "app/entry_form.h"

#include <string>

#include "app/globals.h"
#include "app/window_loop.h"
#include "core/break_poll.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/memory_table.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "core/value.h"
#include "files/statements.h"
#include "schema/address_lines.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

FormState declare_form_state(ProcedureBuilder& b, int record_length) {
  FormState st;
  TableBuilder t(b);
  st.image = t.string_field(static_cast<uint8_t>(record_length));
  st.images = t.end();
  st.mode = b.short_var();
  st.position = b.long_var();
  st.entry_action = b.short_var();
  return st;
}

void form_box(screen::ScreenBuilder& s, int rows, int cols, int divider_row, bool single_divider) {
  const screen::Style box = screen::colour_of(0x60);
  const std::string inner(static_cast<size_t>(cols - 2), ' ');
  auto line = [&](char left, char fill, char right) {
    return std::string(1, left) + std::string(static_cast<size_t>(cols - 2), fill) + std::string(1, right);
  };
  for (int r = 1; r <= rows; ++r) {
    std::string text;
    if (r == 1)
      text = line('\xC9', '\xCD', '\xBB');
    else if (r == rows)
      text = line('\xC8', '\xCD', '\xBC');
    else if (r == divider_row)
      text = single_divider ? line('\xC7', '\xC4', '\xB6') : line('\xCC', '\xCD', '\xB9');
    else
      text = "\xBA" + inner + "\xBA";
    s.text(r, 1, text, box);
  }
}

screen::FieldOpts form_field(uint16_t options) {
  return screen::FieldOpts{
      .flags = static_cast<uint16_t>(screen::kFlagUnder | options), .selected = 0x70, .designed = true};
}

void move_address_up(Operand first_line, Operand second_line) {
  std::string first = get_text(first_line), second = get_text(second_line);
  if (when(schema::move_address_up(first, second))) {
    put(first_line, first);
    put(second_line, second);
    screen::display_fields(kOmitted, kOmitted);
  }
}

namespace {

constexpr std::string_view kDuplicateEntry = "CREATES DUPLICATE ENTRY";

// The DUPLICATE test on `key` for the record buffer (its intermediate is taken off again).
bool creates_duplicate(Operand key) {
  const int32_t answer = files::DUPLICATE(key);
  rt().pop_long();
  return answer == 1;
}

}  // namespace

void refuse_duplicate(Operand key, Operand field) {
  if (when(creates_duplicate(key))) {
    put(G.message, kDuplicateEntry);
    select_form_field(field);
    tagset::beep();
  }
}

void show_message_line(Operand entry) { put(entry, centre(clip(get_text(G.message)), 35)); }

namespace {
bool g_selected = false;  // a field was chosen this turn
}  // namespace

void select_form_field(Operand field) {
  go_to_field(field);
  g_selected = true;
}

namespace {

// The record image in row `n` of the form's table goes to the record buffer.
void image_to_record(const EntryForm& f, int n) {
  table_get(f.state.images, n);
  let(f.record, f.state.image);
}

// Makes the record buffer the only image: the opening image of the next turns.
void record_as_opening_image(const EntryForm& f) {
  table_free(f.state.images);
  let(f.state.image, f.record);
  table_add(f.state.images);
}

// Writes the record (or deletes it); the form stays when that cannot be done now.
Next save(const EntryForm& f) {
  const FormState& st = f.state;
  const Operand file = f.file;
  int32_t mode = get_long(st.mode);
  if (when(mode != kDeleteAction && f.before_save && !f.before_save())) return Next::kStay;
  bool edited_in_table = false;
  if (when(mode == kChangeAction || mode == kDeleteAction)) {
    // Keep the edits aside and read the stored record again under a hold.
    let(st.image, f.record);
    table_add(st.images);
    edited_in_table = true;
    files::HOLD(file);
    files::GET(file, st.position);
    if (when(error_code() == kErrRecordNotFound)) {
      // Another station deleted it: a change adds the edited record again, a delete has nothing left to do.
      if (when(mode == kChangeAction)) {
        put(st.mode, kAddAction);
        mode = kAddAction;
      } else {
        files::RELEASE(file);
        put(G.action, kNoAction);
        return Next::kLeave;
      }
    } else if (when(error_code() != kErrNone)) {
      // Not readable now (say held too long elsewhere): the edits stay for another try.
      show_stop_screen(error_text());
      image_to_record(f, 2);
      table_delete(st.images);
      return Next::kStay;
    } else {
      table_get(st.images, 1);
      if (when(get_text(f.record) != get_text(st.image))) {
        // Changed by another station since the form opened: show its version for re-editing
        // (a delete asks for its confirmation again).
        put(G.message, "CHANGED BY ANOTHER STATION");
        select_form_field(mode == kDeleteAction ? f.fields.confirm : f.fields.first_entry);
        tagset::beep();
        files::RELEASE(file);
        record_as_opening_image(f);
        screen::display_fields(kOmitted, kOmitted);
        return Next::kStay;
      }
    }
  }
  // The edited image goes back into the buffer (an add from the start already has it there).
  if (edited_in_table) {
    image_to_record(f, 2);
    table_delete(st.images);
  }
  switch (branch_number(mode, kFormActions)) {
    case kAddAction:
      files::ADD(file);
      break;
    case kChangeAction:
      files::PUT(file);
      break;
    case kDeleteAction:
      files::DELETE(file);
      break;
    default:
      break;
  }
  if (when(error_code() == kErrDuplicateKey)) {
    put(G.message, error_text());
    select_form_field(f.fields.first_entry);
    if (when(mode == kChangeAction)) files::RELEASE(file);
    return Next::kStay;
  }
  if (when(error_code() != kErrNone)) {
    // The user chose to go on from the stop screen: the form stays, the hold is given up.
    show_stop_screen(error_text());
    if (when(mode != kAddAction)) files::RELEASE(file);
    select_form_field(mode == kDeleteAction ? f.fields.confirm : f.fields.first_entry);
    return Next::kStay;
  }
  if (when(get_long(G.action) == kAddAction)) put(st.position, files::POINTER(file));
  put(G.action, kNoAction);
  return Next::kLeave;
}

// Shown at the top of every turn, unless complete-remaining mode runs through the fields.
void show_message(const EntryForm& f) {
  const bool completing = past_first_field() && screen::last_key() == 0 && !g_selected;
  if (when(!completing)) {
    if (f.display)
      f.display();
    else
      show_message_line(f.message_line);
  }
  g_selected = false;
}

// What saving the form will do, set by every key (a check may then say otherwise).
void say_what_saving_does() {
  switch (branch_number(get_long(G.action), kFormActions)) {
    case kAddAction:
      put(G.message, "Record will be Added");
      break;
    case kChangeAction:
      put(G.message, "Record will be Changed");
      break;
    case kDeleteAction:
      put(G.message, "Press Enter to Delete");
      break;
    default:
      break;
  }
}

// On the first field a delete goes straight to its confirmation.
Next first_field(const EntryForm& f) {
  if (when(get_long(G.action) == kDeleteAction)) select_form_field(f.fields.confirm);
  return Next::kStay;
}

// Enter deletes; Ctrl-Enter arrives here as key 0 through complete-remaining mode.
Next confirm_delete(const EntryForm& f) {
  const uint16_t key = screen::last_key();
  if (when(confirms(key) || (f.deletes_too && f.deletes_too(key)))) {
    select_form_field(f.fields.save);
  } else {
    tagset::beep();
    select_form_field(f.fields.confirm);
  }
  return Next::kStay;
}

Next run_check(const FieldCheck& c) {
  c.check(c.field);
  return Next::kStay;
}

}  // namespace

void run_entry_form(const EntryForm& f) {
  const FormState& st = f.state;
  screen::open_screen(f.screen);
  screen::set_cursor(kOmitted, kOmitted);
  record_as_opening_image(f);
  if (when(get_long(G.action) == kAddWrittenAction)) {
    put(st.mode, kChangeAction);
    put(G.action, kAddAction);
  } else {
    let(st.mode, G.action);
  }
  screen::display_fields(kOmitted, kOmitted);
  put(st.position, get_long(st.mode) == kAddAction ? 0 : files::POINTER(f.file));
  let(st.entry_action, G.action);

  g_selected = false;
  WindowLoop form{.fields = {{f.fields.first, [&f] { return first_field(f); }},
                             {f.fields.save, [&f] { return save(f); }},
                             {f.fields.confirm, [&f] { return confirm_delete(f); }}},
                  .each_turn = [&f] { show_message(f); },
                  .each_key = say_what_saving_does};
  for (const FieldCheck& c : f.checks) form.fields.push_back({c.field, [&c] { return run_check(c); }});
  run_window(form);
  table_free(st.images);
}

}  // namespace tagset::app
