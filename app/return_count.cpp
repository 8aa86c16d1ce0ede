// TAGSET10.PRO, procedure SEL_NO: the window asking how many labels of the chosen return address
// to print.
#include "app/globals.h"
#include "app/label_count.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/program.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, count, done;
} m;

Next print_return_labels() {
  invoke_procedure(G.proc.PRNT_RET);
  return Next::kStay;
}

}  // namespace

void declare_SEL_NO(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  screen::ScreenBuilder s(b);
  m.count = declare_label_count(s, 6, three, "SEL_NO");
  m.done = s.entry(4, 22, kOmitted, kOmitted);
  m.screen = s.end();
}

void SEL_NO() {
  open_label_count(m.screen);
  run_window({.fields = {{m.count, print_return_labels}, {m.done, finish_window}}});
}

}  // namespace tagset::app
