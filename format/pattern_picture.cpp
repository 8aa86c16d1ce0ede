// Pattern pictures: the digits of a whole number spread over digit positions
// between literals, as in the phone pattern "(312)555-1212".
#include <string>

#include "format/blanks.h"
#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {
namespace {

using namespace pic;

std::string digits_of(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// The digits of the value's whole part: those before the "."; an exponent ("E"
// with a sign) moves digits of the fraction in, a negative one leaves nothing.
std::string whole_digits(std::string_view text) {
  std::string_view mantissa = text;
  int exponent = 0;
  for (size_t e = 0; e + 1 < text.size(); ++e) {
    if ((text[e] == 'E' || text[e] == 'e') && (text[e + 1] == '+' || text[e + 1] == '-')) {
      mantissa = text.substr(0, e);
      int32_t v = picture_text::read_long(text.substr(e + 1));
      if (v < 0) return {};
      exponent = std::min<int32_t>(v, 255);
      break;
    }
  }
  size_t point = mantissa.find('.');
  std::string digits = digits_of(mantissa.substr(0, point));
  if (exponent > 0) {
    std::string fraction = point == std::string_view::npos ? "" : digits_of(mantissa.substr(point + 1));
    fraction.resize(exponent, '0');
    digits += fraction;
  }
  digits.erase(0, std::min(digits.size(), digits.find_first_not_of('0')));
  return digits;
}

}  // namespace

std::string format_pattern(std::string_view text, const PictureView& pic) {
  const std::string digits = whole_digits(text);
  if (static_cast<int>(digits.size()) > pic.byte(kDigitCount)) return picture_text::repeat(pic, '*');
  if (pic.blank_when_zero() && digits.empty()) return picture_text::repeat(pic, ' ');
  std::string out = picture_text::initial_text(pic);
  bool all_placed = false;
  picture_text::place_from_right(out, pic, digits, pic.width(), kDigit, &all_placed);
  if (!all_placed) return picture_text::repeat(pic, '*');

  // Each run of digit positions shows its leading zeros as blanks where the
  // position says so, as "0" elsewhere.
  bool leading = true;
  for (int j = 0; j < pic.width(); ++j) {
    if (!pic.is_digit(j)) {
      leading = true;
    } else if (leading && (out[j] == ' ' || out[j] == '0')) {
      out[j] = pic.blank_zero(j) ? ' ' : '0';
    } else {
      leading = false;
    }
  }
  return out;
}

std::string unformat_pattern(std::string_view text, const PictureView& pic) {
  std::string out;
  bool started = false;
  for (int j = 0; j < static_cast<int>(text.size()); ++j) {
    if (!pic.is_digit(j)) continue;
    char c = text[j] >= '0' && text[j] <= '9' ? text[j] : '0';
    if (c != '0') started = true;
    out += !started && pic.blank_zero(j) ? ' ' : c;
  }
  std::string digits = trim_blanks(out);
  return digits.empty() ? "0" : digits;
}

}  // namespace tagset
