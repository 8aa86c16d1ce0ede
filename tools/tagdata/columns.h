// The CSV columns of the three files: their names, what each holds, and the record
// field (operand id) behind it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/operand.h"
#include "tools/tagdata/session.h"

namespace tagset::tagdata {

enum class Which { kNames, kCategories, kReturns };

enum class ColumnKind {
  kText,            // a blank-padded string field of `width` characters
  kPhone,           // NAM:PHONE: 0 to 11 digits, empty for 0
  kCategoryRef,     // NAM:CAT1..6: 0 (empty) or the number of a category
  kCategoryNumber,  // CAT:CAT_NO: 1 to 98, unique
};

struct Column {
  std::string_view name;
  ColumnKind kind;
  size_t width;   // text columns
  bool required;  // the header must name it
  Operand field;
};

struct Table {
  Which which;
  std::string_view word;       // "names", "categories", "returns"
  std::string_view data_file;  // "NAMES.DAT", ...
  Operand file, key;           // the file and the key that gives its order
  std::vector<Column> columns;
};

// Parses "names", "categories" or "returns".
bool parse_which(std::string_view word, Which* out);

// The table of `which` over the files declared in `files`.
Table table_of(Which which, const Files& files);

}  // namespace tagset::tagdata
