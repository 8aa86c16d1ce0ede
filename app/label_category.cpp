// TAGSET02.PRO, procedure SEL_CAT: choosing the category for mailing labels, then printing them.
// F2 switches between a label for every person and one for each address (the first person
// at it in name order), for a household mailing.
#include "app/choose_category.h"
#include "app/globals.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand saved_action;  // the action code around a call of the category list
  Operand screen, category, done;
  Operand household;     // the line that says which labels print
} m;

void show_household() {
  put(m.household, get_long(G.one_per_address) != 0 ? "(F2) One per Address: YES" : "(F2) One per Address: NO");
}

Next switch_household(uint16_t) {
  put(G.one_per_address, get_long(G.one_per_address) != 0 ? 0 : 1);
  show_household();
  go_to_field(m.category);
  return Next::kStay;
}

// The labels of the category typed, or of one chosen from the list.
Next print_category() {
  let(G.categories.cat_no, G.category);
  files::GET(G.categories.file, G.categories.cat_key);
  if (when(error_code() != kErrNone)) {
    // No such category (an unknown number, 0, or just Enter): choose one from the list.
    const bool chosen = choose_category(m.saved_action) && get_long(G.categories.cat_no) != 0;
    if (when(!chosen)) {
      go_to_field(m.category);
      return Next::kStay;
    }
    let(G.category, G.categories.cat_no);
    screen::display_fields(kOmitted, kOmitted);
  }
  invoke_procedure(G.proc.PRNT_LABELS);
  return Next::kStay;
}

}  // namespace

void declare_SEL_CAT(ProcedureBuilder& b) {
  using namespace screen;
  m.saved_action = b.short_var();
  const Operand number = b.picture(app_numeric_picture(2));
  ScreenBuilder s(b);
  s.window(8, 32).colour(0x30).help("SEL_CAT");
  const Style box = colour_of(0x30);
  const std::string inner(30, ' ');
  for (int r = 1; r <= 8; ++r) {
    std::string line;
    if (r == 1)
      line = "\xC9" + std::string(30, '\xCD') + "\xBB";
    else if (r == 3)
      line = "\xCC" + std::string(30, '\xCD') + "\xB9";
    else if (r == 8)
      line = "\xCA" + std::string(30, '\xCD') + "\xBC";
    else
      line = "\xBA" + inner + "\xBA";
    s.text(r, 1, line, box);
  }
  s.text(2, 4, "SELECT CATEGORY FOR LABELS");
  s.text(7, 3, "(ENTER) To Choose from List");
  m.household = s.blank(6, 3, 28);
  s.placeholder();
  m.category = s.entry(5, 15, G.category, number,
                       FieldOpts{.flags = kOptInsert, .colour = 0x30, .selected = 0x70, .designed = true});
  m.done = s.placeholder();
  m.screen = s.end();
}

void SEL_CAT() {
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  clear(G.selection);
  screen::display_fields(kOmitted, kOmitted);
  show_household();
  run_window({.fields = {{m.category, print_category}, {m.done, finish_window}},
              .alerts = {keys::kF2},
              .on_alert = switch_household});
}

}  // namespace tagset::app
