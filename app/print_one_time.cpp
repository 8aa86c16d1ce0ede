// TAGSET13.PRO, procedure PRNT_1TIM: printing one-time labels: the label count of copies of the five
// lines typed in ONE_TIME.
#include <string>

#include "app/print_output.h"
#include "app/globals.h"
#include "app/print_reports.h"
#include "app/procedures.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "report/report_builder.h"
#include "report/report.h"

namespace tagset::app {

namespace {

// One-time label section: six printer lines (164 bytes).
//   bytes    content
//   0-29     line 1          30-31    LF CR
//   32-61    line 2          62-63    LF CR
//   64-93    line 3          94-95    LF CR
//   96-125   line 4          126-127  LF CR
//   128-157  line 5          158-159  LF CR
//   160      one position, always blank
//   161-163  CR LF CR
constexpr int kLineWidth = 30;
constexpr int kLineStep = 32;

struct {
  Operand copy;  // long: the copy being printed
  StartReport start;
  Operand report, label, closing;
  Operand label_blank;
} m;

std::string label_image() {
  std::string image;
  for (int i = 0; i < 5; ++i) image += std::string(kLineWidth, ' ') + "\n\r";
  return image + " \r\n\r";
}

}  // namespace

void declare_PRNT_1TIM(ProcedureBuilder& b) {
  m.copy = b.long_var();

  report::ReportBuilder rb(b);
  m.start = declare_start_report(rb);

  m.report = declare_label_report(rb);
  report::SectionBuilder label = rb.section(m.report, label_image());
  for (int i = 0; i < 5; ++i) label.string_field(i * kLineStep, G.one_time[i], kLineWidth);
  label.string_var(160, 1, &m.label_blank);
  m.label = label.id();
  m.closing = rb.section(m.report, "\r");
}

void PRNT_1TIM() {
  int lines = 0;  // the lines typed: a label prints no blank ones
  for (Operand line : G.one_time) lines += clip(get_text(line)).empty() ? 0 : 1;
  if (!start_print_job(Printout::kLabels, lines)) return;
  print_start_report(m.start);
  report::open_report(m.report);

  put(m.label_blank, " ");
  print_copies_but_one(m.copy, m.label);
  print_label(m.label);

  report::print_section(m.closing);
  report::close_report(m.report);
  finish_print_job();
}

}  // namespace tagset::app
