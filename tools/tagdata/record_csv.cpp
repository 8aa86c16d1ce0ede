#include "tools/tagdata/record_csv.h"

#include <cmath>

#include "core/runtime.h"
#include "format/blanks.h"
#include "platform/cp437.h"

namespace tagset::tagdata {

std::string column_text(const Column& c) {
  switch (c.kind) {
    case ColumnKind::kText:
      return platform::cp437::to_utf8(trim_trailing_blanks(get_text(c.field)));
    case ColumnKind::kPhone: {
      const double v = get_real(c.field);
      return v == 0 ? std::string() : std::to_string(std::llround(v));
    }
    case ColumnKind::kCategoryRef: {
      const int32_t v = get_long(c.field);
      return v == 0 ? std::string() : std::to_string(v);
    }
    case ColumnKind::kCategoryNumber:
    default:
      return std::to_string(get_long(c.field));
  }
}

std::vector<std::string> header_row(const Table& t) {
  std::vector<std::string> row;
  for (const Column& c : t.columns) row.emplace_back(c.name);
  return row;
}

std::vector<std::string> record_row(const Table& t) {
  std::vector<std::string> row;
  for (const Column& c : t.columns) row.push_back(column_text(c));
  return row;
}

}  // namespace tagset::tagdata
