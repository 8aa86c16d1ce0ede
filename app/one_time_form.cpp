// TAGSET11.PRO, procedure ONE_TIME: the form on which the five lines of a one-time label are typed.
#include <string>

#include "app/globals.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/program.h"
#include "format/picture_builder.h"
#include "screen/fields.h"
#include "screen/screen_builder.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, proceed, done;
} m;

Next ask_label_count() {
  if (prompt_confirmed(m.proceed)) invoke_procedure(G.proc.SEL_NO1);
  return Next::kStay;
}

}  // namespace

void declare_ONE_TIME(ProcedureBuilder& b) {
  const Operand line = b.picture(string_picture(30));
  const Operand prompt = b.string_const("Press (ENTER) To Proceed or (ESC) To Correct");
  screen::ScreenBuilder s(b);
  s.window(13, 50).colour(0x0E).help("ONE_TIME");
  s.box(1, 1, 13, 50);
  s.text(2, 17, "ONE TIME ENTRY FORM");
  for (int i = 0; i < 5; ++i) {
    s.text(5 + i, 7, "Line");
    s.text(5 + i, 12, std::to_string(i + 1) + ":");
  }
  s.entry(9, 14, kOmitted, kOmitted);
  for (int i = 0; i < 5; ++i) s.entry(5 + i, 15, G.one_time[i], line);
  m.proceed = s.pause(11, 4, prompt);
  m.done = s.entry(11, 48, kOmitted, kOmitted);
  m.screen = s.end();
}

void ONE_TIME() {
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  screen::display_fields(kOmitted, kOmitted);
  run_window({.fields = {{m.proceed, ask_label_count}, {m.done, finish_window}}});
}

}  // namespace tagset::app
