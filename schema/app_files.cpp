// The declarations of the application's three files: fields, keys and their flags.
#include "schema/app_files.h"

#include "schema/field_widths.h"

namespace tagset::schema {

using files::DeclaredFile;
using files::FileBuilder;

namespace {
constexpr uint8_t kNameKeyFlags = 0x30;      // duplicates allowed, case-insensitive, blanks left out
constexpr uint8_t kCategoryKeyFlags = 0x20;  // unique, case-insensitive, blanks left out
}  // namespace

NamesFile declare_names_file(AreaBuilder& b) {
  NamesFile n{};
  FileBuilder f(b);
  f.name("NAMES.DAT").prefix("NAM");
  n.name = f.string_field("NAM:NAME", kNameWidth);
  n.address = f.string_field("NAM:ADDRESS", kAddressWidth);
  n.address1 = f.string_field("NAM:ADDRESS1", kAddressWidth);
  n.city = f.string_field("NAM:CITY", kCityWidth);
  n.state = f.string_field("NAM:STATE", kStateWidth);
  n.zip = f.string_field("NAM:ZIP", kZipWidth);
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
  r.name = f.string_field("RET:NAME", kNameWidth);
  r.address = f.string_field("RET:ADDRESS", kAddressWidth);
  r.address1 = f.string_field("RET:ADDRESS1", kAddressWidth);
  r.city = f.string_field("RET:CITY", kCityWidth);
  r.state = f.string_field("RET:STATE", kStateWidth);
  r.zip = f.string_field("RET:ZIP", kZipWidth);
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
