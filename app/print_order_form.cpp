// TAGSET16.PRO, procedure PRNT_RGSTR: prints the order form, after the printer-ready prompt.
//
// Bytes sent to the printer:
//   start report   CR                      (its one section)
//   form report    the 1175-byte form       (page header, 39 lines)
//                  CR CR                    (two sections of one carriage return)
//                  CR, CR LF CR FF CR       (the closing footer ejects the page)
#include "app/print_output.h"
#include "app/globals.h"
#include "app/print_reports.h"
#include "app/procedures.h"
#include "app/texts.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/program.h"
#include "report/report_builder.h"
#include "report/report.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

namespace {

struct {
  StartReport start;
  Operand form, blank_line;
} m;

}  // namespace

void declare_PRNT_RGSTR(ProcedureBuilder& b) {
  report::ReportBuilder rb(b);
  m.start = declare_start_report(rb, {.line = G.line, .page = G.page});
  m.form = rb.report({.line = G.line, .page = G.page});
  report::SectionBuilder header = rb.section(m.form, texts::order_form_image());
  for (const texts::FormText& t : texts::order_form_texts())
    header.string_var(static_cast<int>(t.offset), static_cast<uint8_t>(t.text.size()));
  rb.set_header(m.form, header);
  rb.set_footer(m.form, rb.section(m.form, "\r\n\r\f\r"));
  m.blank_line = rb.section(m.form, "\r");
}

void PRNT_RGSTR() {
  invoke_procedure(G.proc.RDY_PRN);
  if (when(screen::last_key() == keys::kEsc)) return_from();
  if (!start_print_job(Printout::kOrderForm)) return_from();
  print_start_report(m.start);
  report::open_report(m.form);
  report::print_section(m.blank_line);
  report::print_section(m.blank_line);
  report::close_report(m.form);
  finish_print_job();
  return_from();
}

}  // namespace tagset::app
