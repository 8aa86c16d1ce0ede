// Shorthands for the picture tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "format/picture.h"

namespace tagset::test {

inline std::string fmt(std::string_view text, const std::vector<uint8_t>& pic) {
  return format_value(text, pic.data());
}
inline std::string unfmt(std::string_view text, const std::vector<uint8_t>& pic) {
  return unformat_value(text, pic.data());
}
inline std::vector<uint8_t> blank_when_zero(std::vector<uint8_t> pic) {
  pic[2] |= 0x08;
  return pic;
}

// One formatting case and what its display reads back as.
struct Case {
  std::string value, shown, read_back;
};

}  // namespace tagset::test
