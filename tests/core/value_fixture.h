// Values over their own byte buffers, for tests of the value rules.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "core/value.h"

namespace tagset::testing {

struct Val {
  std::vector<uint8_t> bytes;
  Ref ref;

  Val(Type type, size_t size) : bytes(size == 0 ? 1 : size) {
    ref.type = type;
    ref.data = bytes.data();
    ref.size = static_cast<uint16_t>(size);
  }
  Val(const Val& o) : bytes(o.bytes), ref(o.ref) { ref.data = bytes.data(); }
  Val& operator=(const Val&) = delete;
  operator const Ref&() const { return ref; }

  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes.data()), ref.size); }
  int32_t i32() const { return get_i32(bytes.data()); }
  int16_t i16() const { return get_i16(bytes.data()); }
  double real() const {
    double v;
    std::memcpy(&v, bytes.data(), 8);
    return v;
  }
};

inline Val byte_val(uint8_t v) {
  Val x(Type::kByte, 1);
  x.bytes[0] = v;
  return x;
}
inline Val short_val(int16_t v) {
  Val x(Type::kShort, 2);
  put_u16(x.bytes.data(), static_cast<uint16_t>(v));
  return x;
}
inline Val long_val(int32_t v) {
  Val x(Type::kLong, 4);
  put_u32(x.bytes.data(), static_cast<uint32_t>(v));
  return x;
}
inline Val real_val(double v) {
  Val x(Type::kReal, 8);
  std::memcpy(x.bytes.data(), &v, 8);
  return x;
}
inline Val string_val(size_t length, std::string_view init = "") {
  Val x(Type::kString, length);
  std::memset(x.bytes.data(), ' ', x.bytes.size());
  std::memcpy(x.bytes.data(), init.data(), std::min(init.size(), length));
  return x;
}
// A string intermediate: exactly its own text.
inline Val text_val(std::string_view text) { return string_val(text.size(), text); }
inline Val decimal_val(uint8_t digits, uint8_t places) {
  Val x(Type::kDecimal, static_cast<size_t>(decimal_size(digits, places)));
  x.ref.digits = digits;
  x.ref.places = places;
  return x;
}
inline Val picture_val(const uint8_t* picture, std::string_view init = "") {
  Val x = string_val(picture[1], init);
  x.ref.type = Type::kPicture;
  x.ref.picture = picture;
  return x;
}

}  // namespace tagset::testing
