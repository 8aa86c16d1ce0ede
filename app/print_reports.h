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

// Prints `label` the label count less one times, counting in the long `copy`: the
// procedure prints the last copy itself.
void print_copies_but_one(Operand copy, Operand label);

}  // namespace tagset::app
