// FileBuilder: declares a keyed file in an area: its record buffer GROUP with the
// fields, the FILE descriptor, its KEY descriptors and their declaration blocks.
//
//   files::FileBuilder f(b);
//   f.name("NAMES.DAT").prefix("NAM");
//   Operand name = f.string_field("NAM:NAME", 30);
//   f.key("NAM:NAME_KEY", 0x30, {name});
//   files::DeclaredFile d = f.build();
//
// Nothing else may be declared in the area between the builder's construction and
// build(): the record's fields must lie inside its group.
//
// FILE declaration block (data area):
//   +0 u16 attributes  +2 12 record_name  +14 12 memo_name  +26 3 file_prefix
//   +29 3 record_prefix  +32 u16 memo_length  +34 u16 memo_extra  +36 u16 field_count
//   +38 u16 record data length  +40 field descriptors, 27 bytes each as in the file
// KEY declaration block: +0 16 key name, +16 component descriptors, 6 bytes each.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/area_builder.h"

namespace tagset::files {

struct DeclaredFile {
  Operand file = 0;
  Operand record = 0;
  std::vector<Operand> fields;
  std::vector<Operand> keys;
};

class FileBuilder {
 public:
  explicit FileBuilder(AreaBuilder& b);
  FileBuilder& name(std::string_view file_name);
  FileBuilder& prefix(std::string_view file_prefix);

  Operand string_field(std::string_view name, uint8_t length);
  Operand byte_field(std::string_view name);
  Operand short_field(std::string_view name);
  Operand long_field(std::string_view name);
  Operand decimal_field(std::string_view name, uint8_t digits, uint8_t places);

  FileBuilder& key(std::string_view name, uint8_t flags, std::initializer_list<Operand> components);
  DeclaredFile build();

 private:
  struct Field {
    Operand id;
    uint8_t type;
    std::string name;
    uint16_t offset, length;
    uint8_t digits, places;
  };
  struct Key {
    std::string name;
    uint8_t flags;
    std::vector<Operand> comps;
  };
  Operand add(Operand id, uint8_t type, std::string_view name, uint16_t length, uint8_t digits = 0, uint8_t places = 0);

  AreaBuilder& b_;
  Operand group_;
  uint32_t start_;
  std::string name_, prefix_;
  std::vector<Field> fields_;
  std::vector<Key> keys_;
};

}  // namespace tagset::files
