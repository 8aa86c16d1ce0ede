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

// Starts a print job of `kind`. False when nothing is to be printed: a setting the
// output cannot follow (its message was shown), or START AT LABEL left with Esc. From
// START AT LABEL the user may go to PRINTER SETUP: the job then starts as the settings
// are when it is left (START AT LABEL again for a sheet of the new stock).
bool start_print_job(print::JobKind kind);

// Ends the job the procedure printed (it is handed over and seen through as at a key
// wait) and shows why nothing came out when the output could not lay it out.
void finish_print_job();

// A message window in the middle of the screen with `text`, until a key is pressed.
void show_print_message(const std::string& text);

}  // namespace tagset::app
