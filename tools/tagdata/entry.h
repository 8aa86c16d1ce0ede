// One record as an import file gives it, before it is checked, whatever the file's
// kind (CSV of our own columns, an address book's CSV, vCard), and what an import
// has to say about a line of the file.
#pragma once
#include <string>
#include <vector>

namespace tagset::tagdata {

// A problem or a note about line `line` of the file, shown as FILE:LINE: column: message.
struct Problem {
  int line;
  std::string column;
  std::string message;
};

struct Entry {
  int line = 0;                     // where it starts: a CSV row, a vCard's BEGIN line
  std::vector<std::string> values;  // UTF-8, by table column; "" where the file gives none
  std::vector<int> lines;           // by table column: the line its value came from
  // Category names to be matched against CATEGORY.DAT (names file only), from the line
  // `category_line`.
  std::vector<std::string> category_names;
  int category_line = 0;
  // A person from an address book (a vCard, a contacts export rather than a file in the
  // table's own columns): one without a name or without an address is skipped.
  bool from_address_book = false;
  std::string country;  // UTF-8, as the file writes it; "" for none
  int country_line = 0;
  std::vector<Problem> problems;  // found while reading it: it cannot go in
  std::vector<Problem> notes;     // found while reading it: told, refusing nothing
};

// An entry of `columns` empty values, all from `line`.
inline Entry empty_entry(size_t columns, int line) {
  Entry e;
  e.line = line;
  e.values.assign(columns, "");
  e.lines.assign(columns, line);
  e.category_line = line;
  e.country_line = line;
  return e;
}

}  // namespace tagset::tagdata
