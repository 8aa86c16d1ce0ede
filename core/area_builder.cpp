#include "core/area_builder.h"

#include <cstring>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/value.h"

namespace tagset {

Operand AreaBuilder::descriptor(std::span<const uint8_t> bytes) {
  const uint32_t at = static_cast<uint32_t>(area_.desc.size());
  area_.desc.insert(area_.desc.end(), bytes.begin(), bytes.end());
  return id(at);
}

uint32_t AreaBuilder::data(size_t n, uint8_t fill) {
  const uint32_t at = static_cast<uint32_t>(area_.data.size());
  area_.data.resize(area_.data.size() + n, fill);
  return at;
}

uint32_t AreaBuilder::data(std::span<const uint8_t> bytes) {
  const uint32_t at = static_cast<uint32_t>(area_.data.size());
  area_.data.insert(area_.data.end(), bytes.begin(), bytes.end());
  return at;
}

uint32_t AreaBuilder::data_text(std::string_view text) {
  return data(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Operand AreaBuilder::short_const(int16_t v) {
  uint8_t d[3] = {kShortConst};
  put_u16(d + 1, static_cast<uint16_t>(v));
  return descriptor(d);
}

Operand AreaBuilder::long_const(int32_t v) {
  uint8_t d[5] = {kLongConst};
  put_u32(d + 1, static_cast<uint32_t>(v));
  return descriptor(d);
}

Operand AreaBuilder::string_const(std::string_view v) {
  std::vector<uint8_t> d = {kStringConst, static_cast<uint8_t>(v.size())};
  d.insert(d.end(), v.begin(), v.end());
  return descriptor(d);
}

Operand AreaBuilder::picture(std::span<const uint8_t> bytes) { return descriptor(bytes); }

Operand AreaBuilder::var(uint8_t kind, uint32_t offset, std::initializer_list<uint8_t> tail) {
  std::vector<uint8_t> d(4);
  d[0] = kind;
  put_off24(d.data() + 1, offset);
  d.insert(d.end(), tail.begin(), tail.end());
  return descriptor(d);
}

Operand AreaBuilder::byte_var(uint8_t init) { return var(kByteVar, data(1, init), {}); }

Operand AreaBuilder::short_var(int16_t init) {
  const uint32_t at = data(2);
  put_u16(area_.at(at), static_cast<uint16_t>(init));
  return var(kShortVar, at, {});
}

Operand AreaBuilder::long_var(int32_t init) {
  const uint32_t at = data(4);
  put_u32(area_.at(at), static_cast<uint32_t>(init));
  return var(kLongVar, at, {});
}

Operand AreaBuilder::real_var(double init) {
  const uint32_t at = data(8);
  std::memcpy(area_.at(at), &init, 8);
  return var(kRealVar, at, {});
}

Operand AreaBuilder::decimal_var(uint8_t digits, uint8_t places) {
  return decimal_at(data(static_cast<size_t>(decimal_size(digits, places))), digits, places);
}

Operand AreaBuilder::string_var(uint8_t length, std::string_view init) {
  const uint32_t at = data(length, ' ');
  std::memcpy(area_.at(at), init.data(), std::min<size_t>(init.size(), length));
  return string_at(at, length);
}

Operand AreaBuilder::short_at(uint32_t offset) { return var(kShortVar, offset, {}); }
Operand AreaBuilder::decimal_at(uint32_t offset, uint8_t digits, uint8_t places) {
  return var(kDecimalVar, offset, {digits, places});
}
Operand AreaBuilder::string_at(uint32_t offset, uint8_t length) {
  std::vector<uint8_t> d(5);
  d[0] = kStringVar;
  put_off24(d.data() + 1, offset);
  d[4] = length;
  return descriptor(d);
}

Operand AreaBuilder::begin_group() {
  uint8_t d[8] = {kGroup};
  put_off24(d + 1, static_cast<uint32_t>(area_.data.size()));
  Operand g = descriptor(d);
  open_groups_.push_back(g);
  return g;
}

void AreaBuilder::end_group(Operand group) {
  uint8_t* d = desc_at(group);
  const uint32_t start = get_off24(d + 1);
  put_u16(d + 4, static_cast<uint16_t>(area_.data.size() - start));
  // Count the descriptors declared since the group began: its fields and nested groups.
  uint16_t fields = 0;
  for (size_t at = offset(group) + 8; at < area_.desc.size(); at += descriptor_size(area_.desc.data() + at)) ++fields;
  put_u16(desc_at(group) + 6, fields);
  std::erase(open_groups_, group);
}

}  // namespace tagset
