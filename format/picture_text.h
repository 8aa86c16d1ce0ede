// Text helpers shared by the picture kinds: preparing value text, the initial
// display text, placing digits into digit positions, reading decimal numbers and
// the small scanner that reads dates and times back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "format/picture_layout.h"

namespace tagset::picture_text {

// Leading blanks removed; trailing blanks, tabs, carriage returns and line feeds cut.
std::string prepare(std::string_view value_text);

// `width` characters: digit and exponent-digit positions blank, other typed
// positions their literal, untyped positions blank.
std::string initial_text(const PictureView& pic);

inline std::string repeat(const PictureView& pic, char c) { return std::string(pic.width(), c); }

// Places `digits` from the right into the positions of type `type` among the first
// `limit` positions. Returns the leftmost position that received a digit, or
// `limit` when none did; `*all_placed` tells whether every digit found a position.
int place_from_right(std::string& out, const PictureView& pic, std::string_view digits, int limit, int type,
                     bool* all_placed = nullptr);

// A decimal number read from text, its exponent already applied.
struct Decimal {
  bool valid = true;  // false: the text was not a number (reads as zero)
  bool negative = false;
  std::string digits;  // integer digits (no leading zeros) then the fraction
  int integer_digits = 0;
  bool zero() const { return digits.find_first_not_of('0') == std::string::npos; }
};
Decimal parse_decimal(std::string_view text);

// Pads or rounds (half up) `d` to integer_digits + `decimals` digits. A value with
// no digit kept becomes a plain zero ("0", one integer digit); a zero result is
// never negative.
void round_to(Decimal& d, int decimals);

// The text read as a signed whole number: leading and trailing blanks ignored, cut
// at the first ".", the longest signed-digits prefix; none gives 0. Saturates at
// the 32-bit range.
int32_t read_long(std::string_view text);

// Reads dates and times back from display text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}
  void skip_leading();  // blanks, tabs, backspaces, carriage returns, line feeds
  int64_t digits();     // the digits at this point (none: 0)
  int64_t number() {    // the digits at this point, then a skip to the next digit
    int64_t v = digits();
    skip_to_digit();
    return v;
  }
  void skip_to_digit();
  void skip_to_letter();
  char next_letter();  // skips to the next letter and returns it (0 at the end)
  // Compares `name` without regard to case with the text here; consumes it on a match.
  bool match(std::string_view name);

 private:
  std::string_view s_;
  size_t at_ = 0;
};

}  // namespace tagset::picture_text
