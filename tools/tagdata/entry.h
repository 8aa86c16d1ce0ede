// One record as an import file gives it, before it is checked, whatever the file's
// kind (CSV of our own columns, an address book's CSV, vCard), and what an import
// has to say about a line of the file.
#pragma once
#include <string>
#include <vector>

namespace tagset::tagdata {

struct Entry {
  int line = 0;                     // where it starts: a CSV row, a vCard's BEGIN line
  std::vector<std::string> values;  // UTF-8, by table column; "" where the file gives none
  std::vector<int> lines;           // by table column: the line its value came from
  // Category names to be matched against CATEGORY.DAT (names file only), from the line
  // `category_line`.
  std::vector<std::string> category_names;
  int category_line = 0;
};

// An entry of `columns` empty values, all from `line`.
inline Entry empty_entry(size_t columns, int line) {
  Entry e;
  e.line = line;
  e.values.assign(columns, "");
  e.lines.assign(columns, line);
  e.category_line = line;
  return e;
}

// A problem or a note about line `line` of the file, shown as FILE:LINE: column: message.
struct Problem {
  int line;
  std::string column;
  std::string message;
};

}  // namespace tagset::tagdata
