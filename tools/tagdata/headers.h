// How the header of a CSV file fills a table's columns: by the table's own column
// names, or by what the common address books' contact exports and hand-made sheets
// call them (column_names.h). A table's own names are matched without regard to case
// or outer blanks, the others as schema::match_key makes them.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/column_names.h"
#include "tools/tagdata/columns.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/entry.h"

namespace tagset::tagdata {

class HeaderMap {
 public:
  // Reads `header`. Its problems (a column named twice, a required one missing, and
  // with `strict` a column that is not known) are added to `problems`. So is an unknown
  // column that looks like part of an address none of the known ones give (a street,
  // a postal code, a city), or with `skip_bad` it is a problem of each row that fills
  // it instead: a row never comes in with half its address.
  HeaderMap(const Table& t, const CsvRow& header, bool strict, bool skip_bad, std::vector<Problem>* problems);

  // The names of the header's columns that nothing is taken from, in header order.
  const std::vector<std::string>& left_out() const { return left_out_; }

  // True when the file is an address book's rather than in the table's own columns:
  // its people are kept only with a name and an address.
  bool address_book() const { return address_book_; }

  // The entry of one data row (which has as many fields as the header).
  Entry entry(const CsvRow& row) const;

 private:
  struct Source {
    Meaning meaning = Meaning::kNothing;
    bool own = false;   // a table column of its own name that is no address part
    size_t column = 0;  // own: the table column
    int group = 0;      // address parts
    int rank = 0;       // kPhone
  };
  // A column that looks like an address part and is not known.
  struct Lost {
    size_t field;
    std::string name, part;
  };
  // The table column of `name`, or -1.
  int column(std::string_view name) const;

  const Table& t_;
  std::vector<Source> sources_;  // by CSV field
  std::vector<std::string> left_out_;
  std::vector<Lost> lost_;
  bool address_book_ = false;
};

}  // namespace tagset::tagdata
