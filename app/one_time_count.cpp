// TAGSET12.PRO, procedure SEL_NO1: the window asking how many one-time labels to print, with the
// prompt to align the printer first; with PDF output, where there is no printer to line up,
// the count alone, and Enter on it prints. Which of the two opens is asked each time, since
// PRINTER SETUP may have changed the output since the last.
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

// One of the two windows: its count, the align prompt (kOmitted: none) and the last field.
struct CountWindow {
  Operand screen, count, align, done;
};

struct {
  CountWindow raw, pdf;
  const CountWindow* open = nullptr;
} m;

Next print_one_time_labels() {
  if (m.open->align == kOmitted || prompt_confirmed(m.open->align)) invoke_procedure(G.proc.PRNT_1TIM);
  return Next::kStay;
}

}  // namespace

void declare_SEL_NO1(ProcedureBuilder& b) {
  const Operand three = b.picture(app_numeric_picture(3));
  const Operand prompt = b.string_const("Align Printer And Press (ENTER)");
  {
    screen::ScreenBuilder s(b);
    m.raw.count = declare_label_count(s, 7, three, "SEL_NO1");
    m.raw.align = s.pause(6, 5, prompt);
    m.raw.done = s.entry(6, 36, kOmitted, kOmitted);
    m.raw.screen = s.end();
  }
  screen::ScreenBuilder s(b);
  m.pdf.count = declare_label_count(s, 6, three, "SEL_NO1");
  m.pdf.align = kOmitted;
  m.pdf.done = s.entry(4, 22, kOmitted, kOmitted);
  m.pdf.screen = s.end();
}

void SEL_NO1() {
  m.open = pdf_output() == nullptr ? &m.raw : &m.pdf;
  const CountWindow& w = *m.open;
  open_label_count(w.screen);
  run_window({.fields = {{w.align == kOmitted ? w.count : w.align, print_one_time_labels}, {w.done, finish_window}}});
}

}  // namespace tagset::app
