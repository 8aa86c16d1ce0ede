// TAGSET07.PRO, procedure CAT_F: the category entry form. Deleting a category that people
// are in says how many they are; Enter deletes it and leaves them its number, as it
// always did, T deletes it and takes the number from them as well.
#include <string>

#include "app/category_members.h"
#include "app/entry_form.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "files/statements.h"
#include "format/picture_builder.h"
#include "schema/category_numbers.h"
#include "screen/bottom_note.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"

namespace tagset::app {

namespace {

struct {
  FormState state;
  Operand screen, message_line;
  FormFields fields;
  Operand name_field;
  int32_t people = 0;        // in the category being deleted
  bool take_number = false;  // T at the delete confirmation
} m;

std::string people_count(int32_t n) { return std::to_string(n) + (n == 1 ? " PERSON" : " PEOPLE"); }

// The message line, and while a delete is to be confirmed, what it does to the people in it.
void show_form() {
  if (when(get_long(G.action) == kDeleteAction && m.people > 0)) {
    const std::string no = std::to_string(get_long(G.categories.cat_no));
    put(G.message, people_count(m.people) + (m.people == 1 ? " IS" : " ARE") + " IN IT");
    screen::note_on_bottom_row(
        "(ENTER) DELETE, NUMBER " + no + " STAYS WITH THEM  (T) DELETE AND TAKE NUMBER " + no + " FROM THEM",
        screen::NoteLasts::kUntilKey);
  }
  show_message_line(m.message_line);
}

bool takes_number_too(uint16_t key) {
  m.take_number = key == 'T' || key == 't';
  return m.take_number;
}

// Numbers run from 1 to 98; neither the number nor the name may be taken already.
void check_field(Operand field) {
  if (when(field == m.fields.first_entry)) {
    const int32_t no = get_long(G.categories.cat_no);
    if (when(!schema::is_category_number(no))) {
      tagset::beep();
      select_form_field(field);
    } else {
      refuse_duplicate(G.categories.cat_key, field);
    }
  } else if (when(field == m.name_field)) {
    refuse_duplicate(G.categories.catname_key, field);
  }
}

}  // namespace

void declare_CAT_F(ProcedureBuilder& b) {
  using namespace screen;
  m.state = declare_form_state(b, 22);
  const Operand number = b.picture(app_numeric_picture(2));
  const Operand name = b.picture(string_picture(20));
  const Operand empty = b.string_const("");
  ScreenBuilder s(b);
  s.window(9, 39).colour(0x0E).help("CAT_F");
  form_box(s, 9, 39, 4, true);
  s.text(2, 10, "CATEGORY ENTRY FORM");
  m.message_line = s.blank(3, 3, 35, colour_of(0x0F));
  s.text(6, 6, "Category", colour_of(0x02));
  s.text(6, 15, "No:", colour_of(0x02));
  s.text(7, 6, "Category:", colour_of(0x02));
  s.text(6, 18, " ", colour_of(0x0E));
  s.text(7, 5, " ", colour_of(0x0E));
  s.text(7, 15, " ", colour_of(0x0E));
  FormFields& f = m.fields;
  f.first = s.placeholder();
  f.first_entry = s.entry(6, 19, G.categories.cat_no, number, form_field(kOptRequired | kOptInsert));
  m.name_field = s.entry(7, 16, G.categories.category, name, form_field(kOptRequired | kOptUpper | kOptLeftJustify));
  f.save = s.placeholder();
  f.confirm = s.pause(7, 36, empty, FieldOpts{.back = f.first});
  m.screen = s.end();
}

void CAT_F() {
  const int32_t number = get_long(G.categories.cat_no);
  const bool deleting = get_long(G.action) == kDeleteAction;
  m.people = deleting ? people_in_category(number) : 0;
  m.take_number = false;
  run_entry_form({.screen = m.screen,
                  .file = G.categories.file,
                  .record = G.categories.record,
                  .message_line = m.message_line,
                  .fields = m.fields,
                  .state = m.state,
                  .checks = {{m.fields.first_entry, check_field}, {m.name_field, check_field}},
                  .display = show_form,
                  .deletes_too = takes_number_too});
  if (when(!deleting || get_long(G.action) != kNoAction)) return;
  TakenNumber& taken = last_number_taken();
  taken = TakenNumber{};
  if (when(m.take_number && m.people > 0 && !take_number_from_people(number, &taken)))
    screen::note_on_bottom_row("NUMBER " + std::to_string(number) + " STAYS WITH " + people_count(m.people) +
                                   ": ONE IS HELD AT ANOTHER STATION",
                               screen::NoteLasts::kUntilKey);
}

}  // namespace tagset::app
