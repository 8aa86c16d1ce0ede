// Clearing a variable to blank/zero, to its lowest or to its highest value.
//
//   type               mode 0      lowest (< 0)          highest (> 0)
//   BYTE               0           0                     255
//   SHORT              0           -32767                32767
//   LONG               0           -2147483647           2147483647
//   REAL               0           -1.7976931348623E+308 1.7976931348623E+308
//   DECIMAL            all 0       9s, sign nibble 8     9s, sign nibble 0
//   STRING, picture    blanks      bytes 00h             bytes FFh
//   GROUP              every field in the same mode
#include <cstring>
#include <string>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/runtime.h"
#include "core/value.h"

namespace tagset {

namespace {

constexpr double kHighestReal = 1.7976931348623E+308;

void clear_decimal(const Ref& v, int mode) {
  std::memset(v.data, 0, decimal_size(v.digits, v.places));
  if (mode == 0) return;
  for (int i = 1; i <= v.digits + v.places; ++i) {
    uint8_t& b = v.data[i / 2];
    b = i % 2 == 0 ? static_cast<uint8_t>(b | 0x90) : static_cast<uint8_t>(b | 0x09);
  }
  if (mode < 0) v.data[0] |= 0x80;
}

// The number of field descriptors (nested groups and their fields included) that
// follow a group's descriptor, or -1 when the descriptor is not a group's.
int group_field_count(const uint8_t* d) {
  if (d == nullptr) return -1;
  switch (d[0]) {
    case kGroup:
    case kMemoryTable:
      return get_u16(d + 6);
    case kRowGroup:
      return get_u16(d + 9);
    default:
      return -1;
  }
}

void clear_group(const Ref& v, int mode) {
  const int count = group_field_count(v.desc);
  if (count < 0 || v.area == nullptr || !has_runtime()) {
    // No field list to walk: the group is cleared as one string.
    if (v.data) std::memset(v.data, mode == 0 ? ' ' : mode < 0 ? 0x00 : 0xFF, v.size);
    return;
  }
  Area* area = v.area;
  Runtime& r = rt();
  r.push_context(area);
  const uint8_t* d = v.desc + descriptor_size(v.desc);
  for (int i = 0; i < count; ++i) {
    const size_t size = descriptor_size(d);
    if (size == 0) break;
    if (group_field_count(d) < 0) {  // nested groups' fields are in this list too
      // The group's area is the current one here, so a field is named by its offset.
      const uint32_t offset = static_cast<uint32_t>(d - area->desc.data());
      clear(r.resolve(offset < kGlobalBase ? static_cast<Operand>(offset) : global_id(offset), Access::kWrite), mode);
    }
    d += size;
  }
  r.pop_context();
}

}  // namespace

void clear(const Ref& v, int mode) {
  switch (v.type) {
    case Type::kByte:
      v.data[0] = mode > 0 ? 255 : 0;
      return;
    case Type::kShort:
      store_long(v, mode == 0 ? 0 : mode < 0 ? -32767 : 32767);
      return;
    case Type::kLong:
      store_long(v, mode == 0 ? 0 : mode < 0 ? -2147483647 : 2147483647);
      return;
    case Type::kReal:
      store_real(v, mode == 0 ? 0.0 : mode < 0 ? -kHighestReal : kHighestReal);
      return;
    case Type::kDecimal:
      clear_decimal(v, mode);
      return;
    case Type::kString:
    case Type::kPicture:
      if (v.data) std::memset(v.data, mode == 0 ? ' ' : mode < 0 ? 0x00 : 0xFF, v.size);
      return;
    case Type::kGroup:
      clear_group(v, mode);
      return;
    case Type::kEntry:
      store_text(v, std::string(v.size, mode == 0 ? ' ' : mode < 0 ? '\0' : '\xFF'));
      return;
  }
}

}  // namespace tagset
