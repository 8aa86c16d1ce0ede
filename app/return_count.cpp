// TAGSET10.PRO, procedure SEL_NO: the window asking how many labels of the chosen return address
// to print.
#include "app/globals.h"
#include "app/label_count.h"
#include "app/menu_loop.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

namespace {

struct {
  Operand screen;
} m;

}  // namespace

void declare_SEL_NO(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  screen::ScreenBuilder s(b);
  declare_label_count(s, 6, three);    // fields 1 and 2
  s.entry(4, 22, kOmitted, kOmitted);  // 3
  m.screen = s.end();
}

void SEL_NO() {
  open_label_count(m.screen);
  while (again()) {
    const Turn turn = accept_turn();
    if (turn == Turn::kLeave) return;
    if (turn == Turn::kComplete) continue;
    switch (branch_number(screen::current_field(), 3)) {
      case 1:
        if (when(screen::last_key() == keys::kEsc)) return;
        break;
      case 2:
        invoke_procedure(G.proc.PRNT_RET);
        break;
      case 3:
        put(G.action, kNoAction);
        return;
      default:
        break;
    }
  }
}

}  // namespace tagset::app
