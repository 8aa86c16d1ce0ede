// What every print does besides its bytes: the print procedures say what they print
// when they start and count the labels they print; when they end, the job is handed
// over and seen through, and the bottom row tells the user for a few seconds how much
// went where ("42 LABELS PRINTED TO out.pdf", "... SENT TO lp -d labels"), or that it
// failed.
//
// With PDF output (TRLPRN=file.pdf, TRLFORMAT=pdf) each job's kind is stated to the
// output, a label job on a stock its labels cannot fit says so before anything is
// asked, label jobs on sheets of several labels first ask where on the sheet to start
// (START AT LABEL, which also prints the stock's test sheet), and what the output
// reports (a setting it cannot follow, text that does not fit) is shown on the screen.
#pragma once
#include "core/operand.h"
#include "print/converting_printer.h"

namespace tagset::app {

// The PDF output the station prints through, nullptr when it prints raw; set anew
// whenever PRINTER SETUP's settings are put in force, so asked for at each print.
void use_pdf_output(print::ConvertingPrinter* output);
print::ConvertingPrinter* pdf_output();

// What a print procedure prints. A ZIP code summary follows its mailing's labels, and
// its note tells of both.
enum class Printout { kLabels, kCategoryList, kOrderForm, kZipSummary };

// Starts a print job of `what`; labels have up to `lines` lines. False when nothing is
// to be printed: a setting the output cannot follow or labels whose lines cannot fit
// its stock even at 6 pt (the message was shown), or START AT LABEL left with Esc.
// (Whether each label's longest line fits is known only once it is printed: a job with
// one that does not is refused when it ends.) From START AT LABEL the user may go to
// PRINTER SETUP: the job then starts as the settings are when it is left (START AT
// LABEL again for a sheet of the new stock).
bool start_print_job(Printout what, int lines = 0);

// Prints a label section of the job under way and counts the label.
void print_label(Operand section);

// Ends the job the procedure printed (it is handed over and seen through as at a key
// wait), shows why nothing came out when the output could not lay it out or the job
// could not be kept until it was printed, and puts the note of what was printed where
// on the bottom row. `stopped`: the procedure stopped early, on Ctrl-Esc. True when
// the job was printed whole.
bool finish_print_job(bool stopped = false);

// With PDF output on a stock: prints the stock's test sheet as a job of its own.
void print_test_sheet();

// A message window in the middle of the screen with `text`, until a key is pressed.
void show_print_message(const std::string& text);

}  // namespace tagset::app
