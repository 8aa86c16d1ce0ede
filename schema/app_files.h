// The application's record layouts: its three keyed files, declared once so that
// the program, its tests, the data tool and the benchmarks share one schema. The
// rules about what the records hold stand beside it in schema/.
#pragma once
#include <array>

#include "core/area_builder.h"
#include "files/file_builder.h"
#include "schema/category_numbers.h"

namespace tagset::schema {

// NAMES: names and addresses, in up to six categories each.
struct NamesFile {
  Operand file, record;
  Operand name, address, address1, city, state, zip, phone;
  std::array<Operand, kCategoriesPerPerson> cat;
  Operand name_key;
};

// RET_ADDR: the user's own return addresses.
struct ReturnsFile {
  Operand file, record;
  Operand name, address, address1, city, state, zip;
  Operand name_key;
};

// CATEGORY: the numbered mailing groups.
struct CategoryFile {
  Operand file, record;
  Operand cat_no, category;
  Operand cat_key, catname_key;
};

NamesFile declare_names_file(AreaBuilder& b);
ReturnsFile declare_returns_file(AreaBuilder& b);
CategoryFile declare_category_file(AreaBuilder& b);

}  // namespace tagset::schema
