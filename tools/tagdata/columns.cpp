#include "tools/tagdata/columns.h"

#include <iterator>

#include "schema/field_widths.h"

namespace tagset::tagdata {

bool parse_which(std::string_view word, Which* out) {
  if (word == "names")
    *out = Which::kNames;
  else if (word == "categories")
    *out = Which::kCategories;
  else if (word == "returns")
    *out = Which::kReturns;
  else
    return false;
  return true;
}

namespace {

// The columns of the six fields that a person and a return address share.
template <class File>
std::vector<Column> address_columns(const File& r) {
  using namespace schema;
  return {{"name", ColumnKind::kText, kNameWidth, true, r.name},
          {"address", ColumnKind::kText, kAddressWidth, false, r.address},
          {"address1", ColumnKind::kText, kAddressWidth, false, r.address1},
          {"city", ColumnKind::kText, kCityWidth, false, r.city},
          {"state", ColumnKind::kText, kStateWidth, false, r.state},
          {"zip", ColumnKind::kText, kZipWidth, false, r.zip}};
}

}  // namespace

Table table_of(Which which, const Files& f) {
  using K = ColumnKind;
  using namespace schema;
  switch (which) {
    case Which::kNames: {
      const schema::NamesFile& n = f.names;
      Table t{which, "names", "NAMES.DAT", n.file, n.name_key, address_columns(n)};
      t.columns.push_back({"phone", K::kPhone, kPhoneDigits, false, n.phone});
      static const char* const kCats[] = {"cat1", "cat2", "cat3", "cat4", "cat5", "cat6"};
      static_assert(std::size(kCats) == kCategoriesPerPerson);
      for (size_t i = 0; i < kCategoriesPerPerson; ++i)
        t.columns.push_back({kCats[i], K::kCategoryRef, 2, false, n.cat[i]});
      return t;
    }
    case Which::kCategories: {
      const schema::CategoryFile& c = f.cat;
      return Table{which,
                   "categories",
                   "CATEGORY.DAT",
                   c.file,
                   c.cat_key,
                   {{"number", K::kCategoryNumber, 2, true, c.cat_no},
                    {"name", K::kText, kCategoryNameWidth, true, c.category}}};
    }
    case Which::kReturns:
    default: {
      const schema::ReturnsFile& r = f.ret;
      return Table{which, "returns", "RET_ADDR.DAT", r.file, r.name_key, address_columns(r)};
    }
  }
}

}  // namespace tagset::tagdata
