// TAGSET12.PRO, procedure SEL_NO1: the window asking how many one-time labels to print, with the
// prompt to align the printer first.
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

void declare_SEL_NO1(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  const Operand prompt = b.string_const("Align Printer And Press (ENTER)");
  screen::ScreenBuilder s(b);
  declare_label_count(s, 7, three);    // fields 1 and 2
  s.pause(6, 5, prompt);               // 3
  s.entry(6, 36, kOmitted, kOmitted);  // 4
  m.screen = s.end();
}

void SEL_NO1() {
  open_label_count(m.screen);
  while (again()) {
    const Turn turn = accept_turn();
    if (turn == Turn::kLeave) return;
    if (turn == Turn::kComplete) continue;
    switch (branch_number(screen::current_field(), 4)) {
      case 1:
        if (when(screen::last_key() == keys::kEsc)) return;
        break;
      case 3:
        if (prompt_confirmed(3)) invoke_procedure(G.proc.PRNT_1TIM);
        break;
      case 4:
        put(G.action, kNoAction);
        return;
      default:
        break;
    }
  }
}

}  // namespace tagset::app
