// The station's PDF output, when it prints PDF (TRLPRN=file.pdf, TRLFORMAT=pdf): the
// print procedures state the kind of each job they start, label jobs on sheets of
// several labels first ask where on the sheet to start (START AT LABEL), and what the
// output reports (a setting it cannot follow, text that does not fit) is shown on the
// screen. With raw output all of this does nothing.
#pragma once
#include "print/converting_printer.h"
#include "print/job_kind.h"

namespace tagset::app {

// Set before the program is built (START AT LABEL is drawn for the stock); nullptr: raw.
void use_pdf_output(print::ConvertingPrinter* output);
print::ConvertingPrinter* pdf_output();

// The standard printer of this station as its environment asks for it: `raw` itself,
// or a PDF output (kept for the run and made the PDF output) that sends to `raw`
// unless its PDF goes to a file.
platform::Printer* station_printer(platform::Printer& raw);

// Starts a print job of `kind`. False when nothing is to be printed: a setting the
// output cannot follow (its message was shown), or START AT LABEL left with Esc.
bool start_print_job(print::JobKind kind);

// Ends the job the procedure printed (it is handed over and seen through as at a key
// wait) and shows why nothing came out when the output could not lay it out, or the
// job could not be kept until it was printed.
void finish_print_job();

// A message window in the middle of the screen with `text`, until a key is pressed.
void show_print_message(const std::string& text);

}  // namespace tagset::app
