// The reports the print procedures declare alike: the start report, printed and
// closed before anything else so that the printer starts on a fresh line, and the
// label report, whose page header and footer are one carriage return each.
#pragma once
#include "core/operand.h"
#include "report/report_builder.h"

namespace tagset::app {

struct StartReport {
  Operand report = kOmitted;
  Operand section = kOmitted;  // its one section: CR
};
StartReport declare_start_report(report::ReportBuilder& rb, const report::ReportDecl& decl = {});

// Prints the start report's section and closes it.
void print_start_report(const StartReport& start);

// A report on the global line and page counters with a CR page header and footer;
// its label sections are declared after it.
Operand declare_label_report(report::ReportBuilder& rb);

// The page footer of the lists (the category list, the ZIP code summary), made the
// footer of `report`: a blank line, "PAGE" and the page number through `three` (a
// 3-digit picture), a form feed.
//   0-1 LF CR   2-37 blanks   38-41 "PAGE"   42 blank   43-45 the page   46-50 CR LF CR FF CR
void declare_page_footer(report::ReportBuilder& rb, Operand report, Operand three);

// Prints `label` the label count less one times, counting in the long `copy`: the
// procedure prints the last copy itself.
void print_copies_but_one(Operand copy, Operand label);

}  // namespace tagset::app
