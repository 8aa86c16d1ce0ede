// A record as export writes it: the CSV text of each column of a table, taken from the
// file's record buffer.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"

namespace tagset::tagdata {

// The text of one column: a text field without its trailing blanks, in UTF-8; a phone
// or a category reference of 0 empty.
std::string column_text(const Column& c);
// The header row's names, and a record's row.
std::vector<std::string> header_row(const Table& t);
std::vector<std::string> record_row(const Table& t);

}  // namespace tagset::tagdata
