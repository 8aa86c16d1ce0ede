// TAGSET18.PRO, procedure RDY_PRN: the printer-ready prompt. The caller prints unless the prompt was
// left with Esc (last_key); confirming also sets the action code to kNoAction.
#include "app/globals.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/program.h"
#include "screen/fields.h"
#include "screen/screen_builder.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, prompt, ready, done;
} m;

Next confirm_ready() {
  prompt_confirmed(m.ready);
  return Next::kStay;
}

}  // namespace

void declare_RDY_PRN(ProcedureBuilder& b) {
  using namespace screen;
  m.prompt = b.string_const(" Printer Ready? Press Enter To Print ");
  ScreenBuilder s(b);
  s.window(6, 43).colour(0x1F);
  s.box(1, 1, 6, 43);
  s.text(5, 16, "(ESC) To Abort");
  s.placeholder();
  m.ready = s.pause(3, 4, m.prompt, {.colour = 0x1F, .designed = true});
  m.done = s.placeholder();
  m.screen = s.end();
}

void RDY_PRN() {
  using namespace screen;
  open_screen(m.screen);
  set_cursor(kOmitted, kOmitted);
  display_fields(kOmitted, kOmitted);
  run_window({.fields = {{m.ready, confirm_ready}, {m.done, finish_window}}});
  return_from();
}

}  // namespace tagset::app
