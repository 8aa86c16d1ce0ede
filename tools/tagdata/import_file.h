// An import file read and mapped onto a table's columns, not yet checked: a vCard file
// (BEGIN:VCARD among its first lines) or else a CSV file (the table's own columns or an
// address book's export, separated by commas, semicolons or tabs), in any of the
// encodings the import takes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/entry.h"

namespace tagset::tagdata {

struct ImportOptions {
  bool skip_bad = false;           // import the good rows, list the others
  bool strict = false;             // what would be changed or left out refuses the row or file instead
  bool create_categories = false;  // category names that no category has are made
  std::string encoding;            // an iconv name for the file's bytes; "" for UTF-8 (or what the file declares)
  std::string home_country;        // ISO code of the country the list is for; "" for the locale's
  bool allow_duplicates = false;   // people on file already in another form are added all the same
};

struct ImportFile {
  bool vcard = false;
  std::vector<Entry> entries;
  std::vector<Problem> file_problems;  // nothing of the file can be imported
  std::vector<Problem> bad;            // rows that cannot be read
  size_t bad_rows = 0;
  size_t blank_rows = 0;               // CSV rows of nothing but empty fields
  std::vector<Problem> notes;          // worth telling, refusing nothing (text outside the cards)
  std::vector<std::string> left_out;   // CSV columns that nothing is taken from
};

ImportFile read_import_file(const Table& t, std::string_view bytes, const ImportOptions& options);

}  // namespace tagset::tagdata
