// The byte layout of a picture descriptor (kind 19) and a read-only view over it.
//
//   +0  kind (19)              +11 left sign char / scientific: mantissa positions
//   +1  width (1-255)          +12 left sign position
//   +2  flags (u16):           +13 right sign char
//         bits 0-2 kind        +14 right sign position
//         bit 3 blank if zero  +15 fill char
//         bit 4 always set     +16 currency text (7)
//         bits 8-15 right-entry position
//   +4  first edit position    +23 numeric options: bits 0-2 currency length,
//   +5  last edit position         3 floating, 4 currency, 5 left sign,
//   +6  digit count                6 right sign, 7 fill
//   +7  integer digits/format  +24 placement: bit 0 sign fixed, currency far left
//   +8  decimals/separator     +25 per position: literal char, token
//   +9  decimal position           (kinds 0-4 only)
//   +10 decimal key
//
// Token: bits 0-3 position type, bit 4 rightmost digit, bit 5 blank when zero.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace tagset {

namespace pic {
// kRightEntryPos is the high byte of the flags word.
inline constexpr int kKind = 0, kWidth = 1, kFlags = 2, kRightEntryPos = 3, kFirstEdit = 4, kLastEdit = 5,
                     kDigitCount = 6, kIntegerDigits = 7, kFormat = 7, kDecimals = 8, kSeparator = 8, kDecimalPos = 9,
                     kDecimalKey = 10, kLeftSign = 11, kMantissaPositions = 11, kLeftSignPos = 12, kRightSign = 13,
                     kRightSignPos = 14, kFill = 15, kCurrency = 16, kOptions = 23, kPlacement = 24, kPositions = 25;
inline constexpr int kHeadSize = 25, kCurrencyMax = 7;

// Flags (low byte).
inline constexpr uint8_t kBlankWhenZero = 0x08, kStoredMark = 0x10;
// Numeric options.
inline constexpr uint8_t kCurrencyLength = 0x07, kFloating = 0x08, kHasCurrency = 0x10, kHasLeftSign = 0x20,
                         kHasRightSign = 0x40, kHasFill = 0x80;
inline constexpr uint8_t kSignFixed = 0x01;  // placement bit 0

// Position types (token bits 0-3).
enum PositionType : uint8_t {
  kNone = 0,
  kFillPos = 1,
  kLiteral = 2,
  kSign = 3,
  kExpMark = 4,
  kExpSign = 5,
  kPoint = 6,
  kDigit = 7,
  kSign2 = 8,
  kLiteral2 = 9,
  kExpDigit = 10,
  kLiteral3 = 11,
};
inline constexpr uint8_t kTypeMask = 0x0F, kRightmostDigit = 0x10, kBlankZero = 0x20;
}  // namespace pic

// Read access to a picture descriptor's fields.
class PictureView {
 public:
  explicit PictureView(const uint8_t* bytes) : p_(bytes) {}
  int width() const { return p_[pic::kWidth]; }
  int kind() const { return p_[pic::kFlags] & 7; }
  bool blank_when_zero() const { return p_[pic::kFlags] & pic::kBlankWhenZero; }
  int byte(int at) const { return p_[at]; }
  char chr(int at) const { return static_cast<char>(p_[at]); }
  bool option(uint8_t bit) const { return p_[pic::kOptions] & bit; }
  int currency_length() const {
    return option(pic::kHasCurrency) ? std::min<int>(p_[pic::kOptions] & pic::kCurrencyLength, pic::kCurrencyMax) : 0;
  }
  std::string currency() const {
    return std::string(reinterpret_cast<const char*>(p_ + pic::kCurrency), currency_length());
  }
  // Position entries (only for kinds 0-4).
  char literal(int i) const { return static_cast<char>(p_[pic::kPositions + 2 * i]); }
  uint8_t token(int i) const { return p_[pic::kPositions + 2 * i + 1]; }
  int type(int i) const { return token(i) & pic::kTypeMask; }
  bool blank_zero(int i) const { return token(i) & pic::kBlankZero; }
  bool is_digit(int i) const { return type(i) == pic::kDigit; }

 private:
  const uint8_t* p_;
};

}  // namespace tagset
