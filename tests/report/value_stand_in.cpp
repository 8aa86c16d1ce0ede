// A stand-in for the value rules while they are being written elsewhere: just
// enough of them (bytes, shorts, longs, strings) for the report tests. Weak, so
// that the real rules take over wherever they are linked. Remove once they are.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/value.h"

namespace tagset {

#define STAND_IN __attribute__((weak))

STAND_IN int32_t as_long(const Ref& v) {
  switch (v.type) {
    case Type::kByte: return v.data[0];
    case Type::kShort: return get_i16(v.data);
    case Type::kLong: return get_i32(v.data);
    default: return static_cast<int32_t>(std::strtol(as_text(v).c_str(), nullptr, 10));
  }
}
STAND_IN double as_real(const Ref& v) { return as_long(v); }
STAND_IN std::string as_text(const Ref& v) {
  if (v.is_integer_class()) return std::to_string(as_long(v));
  return std::string(reinterpret_cast<const char*>(v.data), v.size);
}
STAND_IN void store_long(const Ref& dst, int32_t v) {
  switch (dst.type) {
    case Type::kByte: dst.data[0] = static_cast<uint8_t>(v); break;
    case Type::kShort: put_u16(dst.data, static_cast<uint16_t>(v)); break;
    case Type::kLong: put_u32(dst.data, static_cast<uint32_t>(v)); break;
    default: store_text(dst, std::to_string(v)); break;
  }
}
STAND_IN void store_real(const Ref& dst, double v) { store_long(dst, static_cast<int32_t>(v)); }
STAND_IN void store_text(const Ref& dst, std::string_view text) {
  if (dst.is_integer_class()) {
    store_long(dst, static_cast<int32_t>(std::strtol(std::string(text).c_str(), nullptr, 10)));
    return;
  }
  const std::string s = padded(text, dst.size);
  std::memcpy(dst.data, s.data(), dst.size);
}
STAND_IN void assign(const Ref& source, const Ref& destination) {
  if (source.is_integer_class()) {
    store_long(destination, as_long(source));
  } else {
    store_text(destination, as_text(source));
  }
}
STAND_IN int compare(const Ref& a, const Ref& b) { return as_text(a).compare(as_text(b)) < 0 ? -1 : 0; }
STAND_IN bool is_true(const Ref& v) { return as_long(v) != 0; }
STAND_IN void clear(const Ref& v, int) { std::memset(v.data, v.is_integer_class() ? 0 : ' ', v.size); }

}  // namespace tagset
