// The declarations of the application's three files: fields, keys and their flags.
#include "schema/app_files.h"

#include <string>

#include "schema/field_widths.h"

namespace tagset::schema {

using files::DeclaredFile;
using files::FileBuilder;

namespace {
constexpr uint8_t kNameKeyFlags = 0x30;      // duplicates allowed, case-insensitive, blanks left out
constexpr uint8_t kCategoryKeyFlags = 0x20;  // unique, case-insensitive, blanks left out

// The six fields that a person and a return address share, in their order: the name,
// the two address lines, city, state, ZIP ("NAM:NAME", ... with prefix "NAM").
template <class File>
void declare_address_fields(FileBuilder& f, const std::string& prefix, File& out) {
  out.name = f.string_field(prefix + ":NAME", kNameWidth);
  out.address = f.string_field(prefix + ":ADDRESS", kAddressWidth);
  out.address1 = f.string_field(prefix + ":ADDRESS1", kAddressWidth);
  out.city = f.string_field(prefix + ":CITY", kCityWidth);
  out.state = f.string_field(prefix + ":STATE", kStateWidth);
  out.zip = f.string_field(prefix + ":ZIP", kZipWidth);
}

}  // namespace

NamesFile declare_names_file(AreaBuilder& b) {
  NamesFile n{};
  FileBuilder f(b);
  f.name("NAMES.DAT").prefix("NAM");
  declare_address_fields(f, "NAM", n);
  n.phone = f.decimal_field("NAM:PHONE", kPhoneDigits, 0);
  for (size_t i = 0; i < n.cat.size(); ++i) n.cat[i] = f.short_field("NAM:CAT" + std::to_string(i + 1));
  f.key("NAM:NAME_KEY", kNameKeyFlags, {n.name});
  const DeclaredFile d = f.build();
  n.file = d.file;
  n.record = d.record;
  n.name_key = d.keys[0];
  return n;
}

ReturnsFile declare_returns_file(AreaBuilder& b) {
  ReturnsFile r{};
  FileBuilder f(b);
  f.name("RET_ADDR.DAT").prefix("RET");
  declare_address_fields(f, "RET", r);
  f.key("RET:NAME_KEY", kNameKeyFlags, {r.name});
  const DeclaredFile d = f.build();
  r.file = d.file;
  r.record = d.record;
  r.name_key = d.keys[0];
  return r;
}

CategoryFile declare_category_file(AreaBuilder& b) {
  CategoryFile c{};
  FileBuilder f(b);
  f.name("CATEGORY.DAT").prefix("CAT");
  c.cat_no = f.short_field("CAT:CAT_NO");
  c.category = f.string_field("CAT:CATEGORY", kCategoryNameWidth);
  f.key("CAT:CAT_KEY", kCategoryKeyFlags, {c.cat_no});
  f.key("CAT:CATNAME_KEY", kCategoryKeyFlags, {c.category});
  const DeclaredFile d = f.build();
  c.file = d.file;
  c.record = d.record;
  c.cat_key = d.keys[0];
  c.catname_key = d.keys[1];
  return c;
}

}  // namespace tagset::schema
