#include "files/file_builder.h"

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/value.h"
#include "files/data_format.h"

namespace tagset::files {

namespace {
// Every file this program declares has these: the attribute word A0h (create allowed,
// deleted record slots reused) and a record named RECORD.
constexpr uint16_t kAttributes = 0xA0;
constexpr std::string_view kRecordName = "RECORD";

void append_text(std::vector<uint8_t>& out, std::string_view s, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : ' ');
}
void append_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

FileBuilder::FileBuilder(AreaBuilder& b)
    : b_(b), group_(b.begin_group()), start_(static_cast<uint32_t>(b.area().data.size())) {}

FileBuilder& FileBuilder::name(std::string_view file_name) {
  name_ = file_name;
  return *this;
}
FileBuilder& FileBuilder::prefix(std::string_view file_prefix) {
  prefix_ = file_prefix;
  return *this;
}

Operand FileBuilder::add(Operand id, uint8_t type, std::string_view name, uint16_t length, uint8_t digits,
                         uint8_t places) {
  const uint16_t offset = static_cast<uint16_t>(b_.area().data.size() - start_ - length);
  fields_.push_back(Field{id, type, std::string(name), offset, length, digits, places});
  return id;
}

Operand FileBuilder::string_field(std::string_view name, uint8_t length) {
  return add(b_.string_var(length), kTypeString, name, length);
}
Operand FileBuilder::byte_field(std::string_view name) { return add(b_.byte_var(), kTypeByte, name, 1); }
Operand FileBuilder::short_field(std::string_view name) { return add(b_.short_var(), kTypeShort, name, 2); }
Operand FileBuilder::long_field(std::string_view name) { return add(b_.long_var(), kTypeLong, name, 4); }
Operand FileBuilder::decimal_field(std::string_view name, uint8_t digits, uint8_t places) {
  return add(b_.decimal_var(digits, places), kTypeDecimal, name, static_cast<uint16_t>(decimal_size(digits, places)),
             digits, places);
}

FileBuilder& FileBuilder::key(std::string_view name, uint8_t flags, std::initializer_list<Operand> components) {
  keys_.push_back(Key{std::string(name), flags, components});
  return *this;
}

DeclaredFile FileBuilder::build() {
  b_.end_group(group_);
  DeclaredFile out;
  out.record = group_;
  const uint16_t data_length = static_cast<uint16_t>(b_.area().data.size() - start_);
  const Operand name_id = b_.string_const(name_);

  std::vector<uint8_t> block;
  append_u16(block, kAttributes);
  append_text(block, kRecordName, 12);
  append_text(block, "", 12);
  append_text(block, prefix_, 3);
  append_text(block, "", 3);
  append_u16(block, 0);
  append_u16(block, 0);
  append_u16(block, static_cast<uint16_t>(fields_.size()));
  append_u16(block, data_length);
  for (const Field& f : fields_) {
    block.push_back(f.type);
    append_text(block, f.name, 16);
    append_u16(block, f.offset);
    append_u16(block, f.length);
    block.push_back(f.digits);
    block.push_back(f.places);
    for (int i = 0; i < 4; ++i) block.push_back(0);
    out.fields.push_back(f.id);
  }
  const uint32_t file_block = b_.data(block);

  std::vector<uint32_t> key_blocks;
  std::vector<uint8_t> key_lengths;
  for (const Key& k : keys_) {
    std::vector<uint8_t> kb;
    append_text(kb, k.name, 16);
    uint16_t length = 0;
    for (Operand c : k.comps) {
      size_t i = 0;
      while (i < fields_.size() && fields_[i].id != c) ++i;
      const Field& f = fields_.at(i);
      kb.push_back(f.type);
      append_u16(kb, static_cast<uint16_t>(i + 1));
      append_u16(kb, f.offset);
      kb.push_back(static_cast<uint8_t>(f.length));
      length = static_cast<uint16_t>(length + f.length);
    }
    key_blocks.push_back(b_.data(kb));
    key_lengths.push_back(static_cast<uint8_t>(length));
  }

  const uint32_t file_at = static_cast<uint32_t>(b_.area().desc.size());
  out.file = b_.id(file_at);
  uint8_t fd[12] = {kFile};
  put_off24(fd + 1, file_block);
  put_u16(fd + 4, group_);
  put_u16(fd + 6, name_id);
  put_u16(fd + 8, keys_.empty() ? kOmitted : b_.id(file_at + 12));
  fd[10] = static_cast<uint8_t>(keys_.size());
  b_.descriptor(fd);
  for (size_t k = 0; k < keys_.size(); ++k) {
    std::vector<uint8_t> kd(10);
    kd[0] = kKey;
    put_off24(kd.data() + 1, key_blocks[k]);
    put_u16(kd.data() + 4, out.file);
    kd[6] = keys_[k].flags;
    kd[7] = key_lengths[k];
    kd[8] = static_cast<uint8_t>(keys_[k].comps.size());
    kd[9] = static_cast<uint8_t>(k + 1);
    for (Operand c : keys_[k].comps) {
      kd.push_back(static_cast<uint8_t>(c));
      kd.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.keys.push_back(b_.descriptor(kd));
  }
  return out;
}

}  // namespace tagset::files
