// The report byte stream as a printer prints it. The reports stay exact bytes; this
// reads them as the printer would: characters of code page 437 at 10 an inch, lines at
// 6 an inch, carriage return back to column 1, line feed one line down (the column
// stays), form feed to the top of the next form. Other control bytes (below 32, and
// 127) are printer commands, not characters: they take no place and print nothing.
// A character printed where one stands already is struck over it (the later one is
// kept); a blank never erases.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/job_bytes.h"

namespace tagset::print {

// The printed rows of one form: rows[r][c] is the code page 437 character at line
// r + 1, column c + 1 (a blank where nothing was printed). Trailing blanks and rows
// are not kept.
struct PrintedForm {
  std::vector<std::string> rows;
  bool blank() const;
};

// A document job: pages end at form feeds. The page a last form feed starts is
// dropped when nothing is printed on it (the report's final carriage return), so a
// job that prints nothing and feeds no form has no page.
std::vector<PrintedForm> document_pages(std::string_view bytes);
std::vector<PrintedForm> document_pages(const JobBytes& bytes);

// A label job on continuous labels: every label is a band of kLabelLines lines, the
// 1-inch form the label sections print; a form feed moves to the next label. A label
// counts when something is printed on it or the stream has gone past it, so blank
// labels the user asked for keep their place.
inline constexpr int kLabelLines = 6;
std::vector<PrintedForm> label_bands(std::string_view bytes);

// The same bands handed to `take` one after the other, each as soon as it is complete:
// a long job is read without holding all of its labels.
using FormSink = std::function<void(PrintedForm&&)>;
void for_each_label_band(std::string_view bytes, const FormSink& take);
void for_each_label_band(const JobBytes& bytes, const FormSink& take);

}  // namespace tagset::print
