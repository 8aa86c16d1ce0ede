// Scientific pictures: a mantissa with the picture's integer digits and decimals,
// then an exponent mark, the exponent's sign and its digits.
#include <cstdlib>
#include <string>

#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {

using namespace pic;
using picture_text::repeat;

std::string format_scientific(std::string_view text, const PictureView& pic) {
  picture_text::Decimal d = picture_text::parse_decimal(text);
  if (!d.valid || (pic.blank_when_zero() && d.zero())) return repeat(pic, ' ');

  const int integer_digits = pic.byte(kIntegerDigits), decimals = pic.byte(kDecimals);
  int exponent = 0;
  if (d.zero()) {
    d.digits.assign(integer_digits + decimals, '0');
  } else {
    size_t lead = d.digits.find_first_not_of('0');
    exponent = d.integer_digits - static_cast<int>(lead) - integer_digits;
    d.digits.erase(0, lead);
    d.integer_digits = integer_digits;
    picture_text::round_to(d, decimals);
    if (d.integer_digits > integer_digits) {  // rounding carried: 9.99 became 10.0
      ++exponent;
      d.integer_digits = integer_digits;
      d.digits.resize(integer_digits + decimals);
    }
  }

  const int width = pic.width();
  const int mantissa_end = std::min(width, pic.byte(kMantissaPositions));
  std::string out = picture_text::initial_text(pic);
  bool all_placed = false;
  int first = picture_text::place_from_right(out, pic, d.digits, mantissa_end, kDigit, &all_placed);
  if (!all_placed) return repeat(pic, '*');

  for (int j = 0; j < mantissa_end; ++j) {
    if (pic.type(j) == kPoint || (out[j] >= '1' && out[j] <= '9')) break;
    if ((out[j] == '0' && pic.blank_zero(j)) || out[j] == ',') out[j] = ' ';
  }
  int sign_at = first - 1;
  if (sign_at >= 0 && pic.type(sign_at) == kPoint) --sign_at;
  if (sign_at >= 0) {
    out[sign_at] = d.negative ? '-' : ' ';
  } else if (d.negative) {
    return repeat(pic, '*');
  }

  int exp_sign_at = -1;
  for (int j = mantissa_end; j < width && exp_sign_at < 0; ++j)
    if (pic.type(j) == kExpSign) exp_sign_at = j;
  const int low = exp_sign_at >= 0 ? exp_sign_at + 1 : mantissa_end;
  const std::string digits = std::to_string(std::abs(exponent));
  if (width - low < static_cast<int>(digits.size())) {
    if (exponent != 0 || exp_sign_at >= 0) return repeat(pic, '*');
  } else {
    for (int j = low; j < width; ++j) out[j] = '0';
    digits.copy(&out[width - digits.size()], digits.size());
  }
  if (exp_sign_at >= 0) out[exp_sign_at] = exponent < 0 ? '-' : '+';
  return out;
}

}  // namespace tagset
