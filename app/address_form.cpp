// TAGSET05.PRO, procedure ADDR_F: the address entry form, with up to six categories per person.
#include <string>
#include <string_view>
#include <vector>

#include "app/choose_category.h"
#include "app/entry_form.h"
#include "app/globals.h"
#include "app/phone_picture.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "core/value.h"
#include "files/statements.h"
#include "format/capitals.h"
#include "format/picture_builder.h"
#include "schema/field_widths.h"
#include "schema/people_on_file.h"
#include "schema/typed_name.h"
#include "screen/bottom_note.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"

namespace tagset::app {

namespace {

struct {
  FormState state;
  Operand saved_action;  // the action code around a call of the category list
  Operand screen, message_line;
  FormFields fields;
  Operand name_field, second_address_field;
  Operand category_field[6];  // NAM:CAT1 to NAM:CAT6
  Operand category_name[6];   // the name areas beside the six numbers
  Operand back_to_form;       // where Esc at the question below leads: the form again
  Operand on_file_question;   // waits for the answer: save the person though on file?
  std::string on_file;        // the bottom row while it waits: who is on file
  bool save_confirmed = false;
} m;

constexpr std::string_view kNoCategories = "NO CATEGORIES: ADD IN CATEGORY FILE";  // fits the 35 columns

// Gets the category numbered `no` into the CATEGORY record buffer; false when there is none.
bool find_category(int32_t no) {
  put(G.categories.cat_no, no);
  files::GET(G.categories.file, G.categories.cat_key);
  return error_code() == kErrNone;
}

bool no_categories() {
  files::SET(G.categories.cat_key);
  return files::IS_EOF(G.categories.file);
}

// True when the person in the record buffer is in no category: no mailing label prints for them.
bool in_no_category() {
  for (const Operand& c : G.names.cat)
    if (get_long(c) != 0) return false;
  return true;
}

// Shown at the top of every turn: the fields' values, each category's name, the message line.
void show_form() {
  screen::update_fields(kOmitted, kOmitted);
  for (int i = 0; i < 6; ++i) {
    const int32_t no = get_long(G.names.cat[i]);
    if (when(no != 0 && find_category(no)))
      let(m.category_name[i], G.categories.category);
    else
      put(m.category_name[i], "");
  }
  show_message_line(m.message_line);
}

// A name typed "Smith,John" is kept as "Smith, John".
void check_name(Operand) {
  const std::string typed = get_text(G.names.name);
  const std::string name = schema::normalised_name(typed, schema::kNameWidth);
  if (when(name != typed)) {
    put(G.names.name, name);
    screen::display_fields(kOmitted, kOmitted);
  }
}

// A category number is 0 (none) or a category's; any other number (say 99) opens the
// list to choose from.
void check_category(Operand number, Operand field) {
  const int32_t no = get_long(number);
  if (when(no == 0 || find_category(no))) return;
  if (when(no_categories())) {
    // The list would have nothing to choose from: say where categories come from.
    put(G.message, kNoCategories);
    select_form_field(field);
    tagset::beep();
    return;
  }
  if (when(choose_category(m.saved_action))) {
    let(number, G.categories.cat_no);
    screen::display_fields(kOmitted, kOmitted);
  } else {
    select_form_field(field);
  }
}

void ask_on_file_question();

// Before an add or a change is written: when another person on file is the same one
// (or may be), the bottom row names them and the form asks whether to save all the
// same. Enter (or Ctrl-Enter) saves; Esc goes back to the form.
bool ask_if_on_file() {
  if (when(m.save_confirmed)) {
    m.save_confirmed = false;
    return true;
  }
  std::vector<std::string> storage;
  const schema::PersonText typed = schema::person_in_buffer(G.names, storage);
  const std::vector<schema::OnFile> like = schema::people_like(G.names, typed, get_long(m.state.position));
  if (when(like.empty())) return true;
  const schema::OnFile& other = like.front();
  const bool same = other.likeness == schema::Likeness::kSame;
  m.on_file = std::string(same ? "ALSO ON FILE: " : "POSSIBLY ON FILE: ") + capitals(other.name) +
              (other.address.empty() ? "" : " - " + capitals(other.address));
  ask_on_file_question();
  return false;
}

void ask_on_file_question() {
  screen::note_on_bottom_row(m.on_file, screen::NoteLasts::kUntilKey);
  put(G.message, "SAVE ANYWAY? (ENTER)  (ESC) BACK");
  select_form_field(m.on_file_question);
  tagset::beep();
}

// Enter (Ctrl-Enter) saves; any other key but Esc asks again.
void answer_on_file_question(Operand) {
  if (when(confirms(screen::last_key()))) {
    m.save_confirmed = true;
    select_form_field(m.fields.save);
  } else {
    ask_on_file_question();
  }
}

}  // namespace

void declare_ADDR_F(ProcedureBuilder& b) {
  using namespace screen;
  m.state = declare_form_state(b, 138);
  m.saved_action = b.short_var();
  const Operand p30 = b.picture(string_picture(30));
  const Operand p18 = b.picture(string_picture(18));
  const Operand p2 = b.picture(string_picture(2));
  const Operand p10 = b.picture(string_picture(10));
  const Operand phone = b.picture(phone_field_picture());
  const Operand number = b.picture(app_numeric_picture(2));
  const Operand empty = b.string_const("");
  ScreenBuilder s(b);
  s.window(22, 50).colour(0x0E).help("ADDR_F");
  form_box(s, 22, 50, 4, false);
  s.text(2, 17, "ADDRESS ENTRY FORM");
  m.message_line = s.blank(3, 9, 35, colour_of(0x0F));
  const Style prompt = colour_of(0x02);
  s.text(6, 8, "Name", prompt);
  s.text(6, 15, ":", prompt);
  s.text(7, 8, "Address:", prompt);
  s.text(8, 8, "Address:", prompt);
  for (const auto& [row, text] : {std::pair{9, "City"}, {10, "State"}, {11, "Zip"}, {12, "Phone"}}) {
    s.text(row, 8, text, prompt);
    s.text(row, 15, ":", prompt);
  }
  for (int i = 0; i < 6; ++i) {
    s.text(14 + i, 5, "Category", prompt);
    s.text(14 + i, 14, std::to_string(i + 1) + ":", prompt);
    s.text(14 + i, 21, " ", prompt);
    m.category_name[i] = s.blank(14 + i, 23, 20, colour_of(0x0E));
  }
  const Style hint = colour_of(0x03);
  s.text(21, 10, "Enter '99'", hint);
  s.text(21, 21, "To", hint);
  s.text(21, 24, "View", hint);
  s.text(21, 29, "Category", hint);
  s.text(21, 38, "List", hint);
  FormFields& f = m.fields;
  f.first = s.placeholder();
  const uint16_t left = kOptLeftJustify;
  // The name is required: the name key leaves blank names out, so a person saved
  // without one could never be listed, changed or printed again.
  f.first_entry = m.name_field = s.entry(6, 17, G.names.name, p30, form_field(left | kOptRequired));
  s.entry(7, 17, G.names.address, p30, form_field(left));
  m.second_address_field = s.entry(8, 17, G.names.address1, p30, form_field(left));
  s.entry(9, 17, G.names.city, p18, form_field(left));
  s.entry(10, 17, G.names.state, p2, form_field(left | kOptUpper));
  s.entry(11, 17, G.names.zip, p10, form_field(left));
  // One column to the left of the others: the bracket stands in their column and an
  // eleventh digit before it.
  s.entry(12, 16, G.names.phone, phone, form_field(kOptInsert));
  for (int i = 0; i < 6; ++i)
    m.category_field[i] = s.entry(14 + i, 17, G.names.cat[i], number, form_field(kOptInsert));
  f.save = s.placeholder();
  f.confirm = s.pause(19, 19, empty, FieldOpts{.back = f.first});
  m.back_to_form = s.placeholder();
  m.on_file_question = s.pause(19, 19, empty, FieldOpts{.back = m.back_to_form});
  m.screen = s.end();
}

void ADDR_F() {
  std::vector<FieldCheck> checks = {
      {m.name_field, check_name},
      {m.second_address_field, [](Operand) { move_address_up(G.names.address, G.names.address1); }}};
  for (int i = 0; i < 6; ++i)
    checks.push_back({m.category_field[i], [i](Operand field) { check_category(G.names.cat[i], field); }});
  checks.push_back({m.back_to_form, [](Operand) { select_form_field(m.name_field); }});
  checks.push_back({m.on_file_question, answer_on_file_question});
  m.save_confirmed = false;
  run_entry_form({.screen = m.screen,
                  .file = G.names.file,
                  .record = G.names.record,
                  .message_line = m.message_line,
                  .fields = m.fields,
                  .state = m.state,
                  .checks = checks,
                  .display = show_form,
                  .before_save = ask_if_on_file});
  if (when(get_long(G.action) == kNoAction && get_long(m.state.mode) != kDeleteAction && in_no_category()))
    screen::note_on_bottom_row("Saved, but in no category: " + clip(get_text(G.names.name)) + " gets no mailing label",
                               screen::NoteLasts::kUntilKey);
}

}  // namespace tagset::app
