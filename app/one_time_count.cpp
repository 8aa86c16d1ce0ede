// TAGSET12.PRO, procedure SEL_NO1: the window asking how many one-time labels to print, with the
// prompt to align the printer first; with PDF output, where there is no printer to line up,
// the count alone, and Enter on it prints.
#include "app/globals.h"
#include "app/label_count.h"
#include "app/print_output.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/program.h"
#include "format/picture_builder.h"
#include "screen/screen_builder.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, count, align, done;
} m;

Next print_one_time_labels() {
  if (m.align == kOmitted || prompt_confirmed(m.align)) invoke_procedure(G.proc.PRNT_1TIM);
  return Next::kStay;
}

}  // namespace

void declare_SEL_NO1(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  const Operand prompt = b.string_const("Align Printer And Press (ENTER)");
  screen::ScreenBuilder s(b);
  if (pdf_output() == nullptr) {
    m.count = declare_label_count(s, 7, three, "SEL_NO1");
    m.align = s.pause(6, 5, prompt);
    m.done = s.entry(6, 36, kOmitted, kOmitted);
  } else {
    m.count = declare_label_count(s, 6, three, "SEL_NO1");
    m.align = kOmitted;
    m.done = s.entry(4, 22, kOmitted, kOmitted);
  }
  m.screen = s.end();
}

void SEL_NO1() {
  open_label_count(m.screen);
  run_window({.fields = {{m.align == kOmitted ? m.count : m.align, print_one_time_labels}, {m.done, finish_window}}});
}

}  // namespace tagset::app
