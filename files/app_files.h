// The application's three keyed files, declared once so that the program, its
// tests and the data tool share one declaration.
#pragma once
#include <array>

#include "core/builder.h"
#include "files/file_builder.h"

namespace tagset::files {

struct NamesFile {
  Operand file, record;
  Operand name, address, address1, city, state, zip, phone;
  std::array<Operand, 6> cat;
  Operand name_key;
};

struct RetAddrFile {
  Operand file, record;
  Operand name, address, address1, city, state, zip;
  Operand name_key;
};

struct CategoryFile {
  Operand file, record;
  Operand cat_no, category;
  Operand cat_key, catname_key;
};

NamesFile declare_names_file(AreaBuilder& b);
RetAddrFile declare_ret_addr_file(AreaBuilder& b);
CategoryFile declare_category_file(AreaBuilder& b);

}  // namespace tagset::files
