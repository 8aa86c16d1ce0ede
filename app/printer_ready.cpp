// TAGSET18.PRO, procedure RDY_PRN: the printer-ready prompt. The caller prints unless the prompt was
// left with Esc (last_key); confirming also sets the action code to kNoAction.
#include "app/globals.h"
#include "app/menu_loop.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "screen/screen_builder.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, prompt;
} m;

}  // namespace

void declare_RDY_PRN(ProcedureBuilder& b) {
  using namespace screen;
  m.prompt = b.string_const(" Printer Ready? Press Enter To Print ");
  ScreenBuilder s(b);
  s.window(6, 43).colour(0x1F);
  s.box(1, 1, 6, 43);
  s.text(5, 16, "(ESC) To Abort");
  s.placeholder();
  s.pause(3, 4, m.prompt, {.colour = 0x1F, .designed = true});
  s.placeholder();
  m.screen = s.end();
}

void RDY_PRN() {
  using namespace screen;
  open_screen(m.screen);
  set_cursor(kOmitted, kOmitted);
  display_fields(kOmitted, kOmitted);
  while (again()) {
    const Turn turn = accept_turn();
    if (turn == Turn::kLeave) return_from();
    if (turn == Turn::kComplete) continue;
    switch (branch_number(current_field(), 3)) {
      case 1:
        if (when(last_key() == keys::kEsc)) return_from();
        break;
      case 2:
        prompt_confirmed(2);
        break;
      case 3:
        put(G.action, kNoAction);
        return_from();
      default:
        break;
    }
  }
  return_from();
}

}  // namespace tagset::app
