// TAGSET10.PRO: the window asking how many labels of the chosen return address
// to print.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/control.h"
#include "core/program.h"
#include "core/runtime.h"
#include "report/format/picture_builder.h"
#include "screen/builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand screen;
} m;

}  // namespace

void declare_SEL_NO(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  screen::ScreenBuilder s(b);
  s.window(6, 38).colour(0x0E);
  s.box(1, 1, 6, 38);
  s.text(2, 4, "Select Number of Labels to Print");
  s.entry(2, 36, kOmitted, kOmitted);                                   // 1
  s.entry(4, 19, G.label_count, three, {.flags = screen::kOptInsert});  // 2: typed digits enter from the right
  s.entry(4, 22, kOmitted, kOmitted);                                   // 3
  m.screen = s.end();
}

void SEL_NO() {
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  put(G.label_count, 0);
  screen::display_fields(kOmitted, kOmitted);
  while (again()) {
    screen::clear_alerts();
    screen::add_alert(keys::kCtrlEnter, keys::kCtrlEnter);
    screen::add_alert(keys::kCtrlEsc, keys::kCtrlEsc);
    screen::accept_field();
    if (when(screen::last_key() == keys::kCtrlEsc)) return;
    if (when(screen::last_key() == keys::kCtrlEnter)) {
      screen::update_fields(kOmitted, kOmitted);
      screen::select_field_ref(0);
      screen::select_field(kOmitted);
      continue;
    }
    switch (branch_number(screen::current_field(), 3)) {
      case 1:
        if (when(screen::last_key() == keys::kEsc)) return;
        break;
      case 2:
        invoke_procedure(G.proc.PRNT_RET);
        break;
      case 3:
        put(G.action, 0);
        return;
      default:
        break;
    }
  }
}

}  // namespace tagset::app
