// How the header of a CSV file fills a table's columns: by the table's own column
// names, or by the names that the common address books' contact exports use ("First
// Name", "Family Name", "Home Street", "Address 1 - City", "Phone 1 - Value",
// "Labels", ...). Header names are matched without regard to case or outer blanks.
#pragma once
#include <string>
#include <vector>

#include "tools/tagdata/columns.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/entry.h"

namespace tagset::tagdata {

class HeaderMap {
 public:
  // Reads `header`. Its problems (a column named twice, a required one missing, and
  // with `strict` a column that is not known) are added to `problems`.
  HeaderMap(const Table& t, const CsvRow& header, bool strict, std::vector<Problem>* problems);

  // The names of the header's columns that nothing is taken from, in header order.
  const std::vector<std::string>& left_out() const { return left_out_; }

  // The entry of one data row (which has as many fields as the header).
  Entry entry(const CsvRow& row) const;

 private:
  // What one CSV field gives.
  enum class What {
    kNothing,
    kColumn,  // a table column of its own name
    kFirst,
    kLast,
    kCompany,
    kStreet,
    kStreet2,
    kStreet3,
    kExtended,
    kPoBox,
    kCity,
    kRegion,
    kPostal,
    kPhone,       // one of several, the first non-empty by `rank`
    kLabels,      // names separated by " ::: "
    kCategories,  // names separated by ";" or ","
  };
  struct Source {
    What what = What::kNothing;
    size_t column = 0;  // kColumn: the table column
    int group = 0;      // address parts: which of the export's addresses
    int rank = 0;       // kPhone
  };
  // The table column of `name`, or -1.
  int column(std::string_view name) const;

  const Table& t_;
  std::vector<Source> sources_;  // by CSV field
  std::vector<std::string> left_out_;
};

}  // namespace tagset::tagdata
