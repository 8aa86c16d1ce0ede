#include "app/print_reports.h"

#include <string>

#include "app/globals.h"
#include "app/print_output.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "report/report.h"

namespace tagset::app {

StartReport declare_start_report(report::ReportBuilder& rb, const report::ReportDecl& decl) {
  StartReport start;
  start.report = rb.report(decl);
  start.section = rb.section(start.report, "\r");
  return start;
}

void print_start_report(const StartReport& start) {
  report::print_section(start.section);
  report::close_report(start.report);
}

Operand declare_label_report(report::ReportBuilder& rb) {
  const Operand labels = rb.report({.line = G.line, .page = G.page});
  const Operand header = rb.section(labels, "\r");
  const Operand footer = rb.section(labels, "\r");
  rb.set_header(labels, header);
  rb.set_footer(labels, footer);
  return labels;
}

void declare_page_footer(report::ReportBuilder& rb, Operand report, Operand three) {
  const Operand footer = rb.section(report, "\n\r" + std::string(36, ' ') + "PAGE    \r\n\r\f\r")
                             .string_var(38, 4)
                             .picture_field(43, G.page, three);
  rb.set_footer(report, footer);
}

void print_copies_but_one(Operand copy, Operand label) {
  for (put(copy, 1); when(get_long(copy) <= get_long(G.label_count) - 1); put(copy, get_long(copy) + 1))
    print_label(label);
}

}  // namespace tagset::app
