#include "tools/tagdata_columns.h"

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

Table table_of(Which which, const Files& f) {
  using K = ColumnKind;
  switch (which) {
    case Which::kNames: {
      const schema::NamesFile& n = f.names;
      Table t{which,
              "names",
              "NAMES.DAT",
              n.file,
              n.name_key,
              {{"name", K::kText, 30, true, n.name},
               {"address", K::kText, 30, false, n.address},
               {"address1", K::kText, 30, false, n.address1},
               {"city", K::kText, 18, false, n.city},
               {"state", K::kText, 2, false, n.state},
               {"zip", K::kText, 10, false, n.zip},
               {"phone", K::kPhone, 11, false, n.phone}}};
      static const char* const kCats[] = {"cat1", "cat2", "cat3", "cat4", "cat5", "cat6"};
      for (int i = 0; i < 6; ++i) t.columns.push_back({kCats[i], K::kCategoryRef, 2, false, n.cat[i]});
      return t;
    }
    case Which::kCategories: {
      const schema::CategoryFile& c = f.cat;
      return Table{which,
                   "categories",
                   "CATEGORY.DAT",
                   c.file,
                   c.cat_key,
                   {{"number", K::kCategoryNumber, 2, true, c.cat_no}, {"name", K::kText, 20, true, c.category}}};
    }
    case Which::kReturns:
    default: {
      const schema::ReturnsFile& r = f.ret;
      return Table{which,
                   "returns",
                   "RET_ADDR.DAT",
                   r.file,
                   r.name_key,
                   {{"name", K::kText, 30, true, r.name},
                    {"address", K::kText, 30, false, r.address},
                    {"address1", K::kText, 30, false, r.address1},
                    {"city", K::kText, 18, false, r.city},
                    {"state", K::kText, 2, false, r.state},
                    {"zip", K::kText, 10, false, r.zip}}};
    }
  }
}

}  // namespace tagset::tagdata
