// The report statements. Each first sets the error code to 0; a failure sets it
// and the statement returns normally (the report stays open).
#pragma once
#include "core/operand.h"

namespace tagset::report {

// Opens the report's output and prints its first page header (nothing when open).
void open_report(Operand report);
// A section of a report: printed within it (opened first when closed), as a forced
// header, a footer or a detail. A standalone section: filled and sent to the
// standard printer. Any other value: its text sent to the standard printer.
void print_section(Operand x);
// Prints the last footer (not when the device text begins with "*") and closes.
void close_report(Operand report);

}  // namespace tagset::report
