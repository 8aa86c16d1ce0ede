// Little-endian field access for byte tables (descriptors, headers, records).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tagset {

inline uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t get_i16(const uint8_t* p) { return static_cast<int16_t>(get_u16(p)); }
inline uint32_t get_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t get_i32(const uint8_t* p) { return static_cast<int32_t>(get_u32(p)); }
inline void put_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// A 3-byte data offset: the high byte, then a 16-bit little-endian low word.
inline uint32_t get_off24(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 16) | get_u16(p + 1); }
inline void put_off24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  put_u16(p + 1, static_cast<uint16_t>(v));
}
inline constexpr uint32_t kNoOffset24 = 0xFFFFFF;

// True when `length` bytes from `offset` lie inside something of `size` bytes. Written so
// that no sum can wrap: stored offsets and lengths may hold anything.
inline bool span_fits(uint64_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

// A fixed-length blank-padded field from a text (cut or padded with blanks).
inline std::string padded(std::string_view s, size_t n, char fill = ' ') {
  std::string out(s.substr(0, n));
  out.resize(n, fill);
  return out;
}

}  // namespace tagset
