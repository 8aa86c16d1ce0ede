// The label jobs of a raw stream that holds other prints as well: a PRINTER.OUT, to
// which every print is appended (labels, the category list, the order form). A
// document is told apart by its form feeds: the category list and the order form end
// every page with one, and no label does. A page of more than one label's lines that
// ends in a form feed is a document's page, and is left out, from where the label job
// before it ended (every label job ends with carriage returns, with nothing printed
// between them, at the top of a label) or else from the form feed before it, up to and with its own form feed. (A list's page may hold three carriage
// returns at the top of a label too, but a line feed follows them; a label job's four,
// or the three of one stopped with Ctrl-Esc, are followed by the next job.) A form feed after no more than a
// label's lines is a label's end, as a label printer takes it, and stays.
#pragma once
#include <string>

namespace tagset::print {

// Leaves the documents' pages out of `stream`, in place; returns how many there were.
int leave_out_documents(std::string* stream);

}  // namespace tagset::print
