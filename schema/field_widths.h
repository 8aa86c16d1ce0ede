// The widths of the records' fields: what the files declare, and what the entry forms
// and the data tool let a value grow to.
#pragma once
#include <cstdint>

namespace tagset::schema {

// Text fields, in characters (NAMES and RET_ADDR alike, and CATEGORY's name).
inline constexpr uint8_t kNameWidth = 30;
inline constexpr uint8_t kAddressWidth = 30;  // each of the two address lines
inline constexpr uint8_t kCityWidth = 18;
inline constexpr uint8_t kStateWidth = 2;
inline constexpr uint8_t kZipWidth = 10;
inline constexpr uint8_t kCategoryNameWidth = 20;

// NAM:PHONE: a whole number of at most this many digits.
inline constexpr uint8_t kPhoneDigits = 11;

}  // namespace tagset::schema
