// TAGSET02.PRO, procedure SEL_CAT: choosing the category for mailing labels, then printing them.
#include "app/choose_category.h"
#include "app/globals.h"
#include "app/menu_loop.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/key_codes.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

namespace keys = platform::keys;

struct {
  Operand saved_action;  // the action code around a call of the category list
  Operand screen;
} m;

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
  s.placeholder();
  s.entry(5, 15, G.category, number,
          FieldOpts{.flags = kOptInsert, .colour = 0x30, .selected = 0x70, .designed = true});
  s.placeholder();
  m.screen = s.end();
}

void SEL_CAT() {
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  clear(G.selection);
  screen::display_fields(kOmitted, kOmitted);
  while (again()) {
    const Turn turn = accept_turn();
    if (turn == Turn::kLeave) return;
    if (turn == Turn::kComplete) continue;
    const int field = screen::current_field();
    if (when(field == 1)) {
      if (when(screen::last_key() == keys::kEsc)) return;
    } else if (when(field == 2)) {
      let(G.categories.cat_no, G.category);
      files::GET(G.categories.file, G.categories.cat_key);
      if (when(error_code() != kErrNone)) {
        // No such category (an unknown number, 0, or just Enter): choose one from the list.
        const bool chosen = choose_category(m.saved_action) && get_long(G.categories.cat_no) != 0;
        if (when(!chosen)) {
          screen::select_field_ref(2);
          continue;
        }
        let(G.category, G.categories.cat_no);
        screen::display_fields(kOmitted, kOmitted);
      }
      invoke_procedure(G.proc.PRNT_LABELS);
    } else if (when(field == 3)) {
      put(G.action, kNoAction);
      return;
    }
  }
}

}  // namespace tagset::app
