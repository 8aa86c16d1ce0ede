// TAGSET07.PRO, procedure CAT_F: the category entry form.
#include "app/entry_form.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "files/statements.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"

namespace tagset::app {

namespace {

struct {
  FormState state;
  Operand screen, message_line;
} m;

// Numbers run from 1 to 98; neither the number nor the name may be taken already.
void check_field(int field) {
  if (when(field == 2)) {
    const int32_t no = get_long(G.categories.cat_no);
    if (when(no < 1 || no > 98)) {
      tagset::beep();
      select_form_field(2);
    } else {
      refuse_duplicate(G.categories.cat_key, 2);
    }
  } else if (when(field == 3)) {
    refuse_duplicate(G.categories.catname_key, 3);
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
  const Operand first = s.placeholder();
  s.entry(6, 19, G.categories.cat_no, number, form_field(kOptRequired | kOptInsert));
  s.entry(7, 16, G.categories.category, name, form_field(kOptRequired | kOptUpper | kOptLeftJustify));
  s.placeholder();
  s.pause(7, 36, empty, FieldOpts{.back = first});
  m.screen = s.end();
}

void CAT_F() {
  run_entry_form({.screen = m.screen,
                  .file = G.categories.file,
                  .record = G.categories.record,
                  .message_line = m.message_line,
                  .save_field = 4,
                  .confirm_field = 5,
                  .state = m.state,
                  .check = check_field});
}

}  // namespace tagset::app
