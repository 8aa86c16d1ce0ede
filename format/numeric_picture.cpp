// Numeric pictures: digits placed from the right, optional sign, currency, fill
// and floating; and reading numeric and scientific display text back.
#include <string>

#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {
namespace {

using namespace pic;
using picture_text::repeat;

// Blanks positions `i` down to 0 (what lies left of a floating sign and currency);
// a decimal point met there keeps its character with a "0" before it.
void blank_left(std::string& out, const PictureView& pic, int i) {
  for (int j = i; j >= 0; --j) {
    if (pic.type(j) == kPoint) {
      if (j > 0) out[--j] = '0';
    } else {
      out[j] = ' ';
    }
  }
}

void put(std::string& out, int at, char c) {
  if (at >= 0 && at < static_cast<int>(out.size())) out[at] = c;
}

}  // namespace

std::string format_numeric(std::string_view text, const PictureView& pic) {
  picture_text::Decimal d = picture_text::parse_decimal(text);
  if (pic.blank_when_zero() && d.zero()) return repeat(pic, ' ');
  picture_text::round_to(d, pic.byte(kDecimals));
  if (pic.blank_when_zero() && d.zero()) return repeat(pic, ' ');
  if (d.integer_digits > pic.byte(kIntegerDigits)) return repeat(pic, '*');

  const int width = pic.width();
  std::string out = picture_text::initial_text(pic);
  bool all_placed = false;
  int i = picture_text::place_from_right(out, pic, d.digits, width, kDigit, &all_placed) - 1;
  if (!all_placed) return repeat(pic, '*');  // the picture has fewer digit positions than it claims

  const bool left_sign = pic.option(kHasLeftSign);
  const int currency_length = pic.currency_length();
  if (i >= 0 && pic.type(i) == kPoint) {  // no integer digits: room for "0", sign and currency?
    int room = (left_sign ? 1 : 0) + currency_length;
    if (i < room) return repeat(pic, '*');
    if (i > room) out[--i] = '0';
    --i;
  }

  if (pic.option(kHasFill)) {
    for (int j = 0; j < width; ++j) {
      int t = pic.type(j);
      if (t == kDigit && out[j] != ' ') break;
      if (t == kFillPos || ((t == kDigit || t == kExpDigit) && out[j] == ' ')) out[j] = pic.chr(kFill);
    }
  }

  const char sign = d.negative ? pic.chr(kLeftSign) : ' ';
  const std::string currency = pic.currency();
  if (pic.option(kFloating) && !(pic.byte(kPlacement) & kSignFixed)) {
    if (left_sign && d.negative) {
      if (i < 0) return repeat(pic, '*');  // a negative value must not lose its sign
      out[i--] = sign;
    }
    for (int k = currency_length - 1; k >= 0 && i >= 0; --k) out[i--] = currency[k];
    blank_left(out, pic, i);
  } else if (pic.option(kFloating)) {
    blank_left(out, pic, i);
    if (left_sign) put(out, pic.byte(kLeftSignPos), sign);
    for (int k = 0; k < currency_length; ++k) put(out, k, currency[k]);
  } else if (left_sign) {
    put(out, pic.byte(kLeftSignPos), sign);
  }
  if (pic.option(kHasRightSign)) put(out, pic.byte(kRightSignPos), d.negative ? pic.chr(kRightSign) : ' ');
  return out;
}

std::string unformat_numeric(std::string_view text, const PictureView& pic) {
  std::string mantissa, exponent_sign, exponent;
  bool negative = false, point = false, in_exponent = false, skipping = true;
  // A floating sign may stand on a digit or literal position; the picture's own
  // sign characters count as negative marks besides "-" and "(".
  auto is_minus = [&](char c) {
    if (c == '-' || c == '(') return true;
    if (c == ' ' || (c >= '0' && c <= '9')) return false;
    return (pic.option(kHasLeftSign) && c == pic.chr(kLeftSign)) ||
           (pic.option(kHasRightSign) && c == pic.chr(kRightSign));
  };
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const char c = text[i];
    const bool minus = is_minus(c);
    switch (pic.type(i)) {
      case kLiteral:
      case kLiteral2:
      case kLiteral3:
        negative |= minus && c != pic.literal(i);
        break;
      case kFillPos:
      case kSign:
      case kSign2:
        negative |= minus;
        break;
      case kExpMark:
        in_exponent = skipping = true;
        break;
      case kExpSign:
        in_exponent = true;
        if (c != ' ') exponent_sign = c;
        break;
      case kPoint:
        if (in_exponent) break;
        if (mantissa.empty()) mantissa = "0";
        mantissa += '.';
        point = true;
        skipping = false;
        break;
      case kDigit:
      case kExpDigit: {
        if (minus) {  // a floating sign stands on a digit position
          negative = true;
          break;
        }
        const char digit = c >= '0' && c <= '9' ? c : '0';
        if (skipping && digit == '0') break;
        skipping = false;
        (in_exponent ? exponent : mantissa) += digit;
        break;
      }
      default:
        break;
    }
  }
  if (mantissa.empty() || mantissa.back() == '.') mantissa += '0';
  if (point) {
    size_t last = mantissa.find_last_not_of('0');
    if (mantissa[last] == '.') ++last;  // keep one digit after the point
    mantissa.resize(last + 1);
  }
  std::string out = negative ? "-" + mantissa : mantissa;
  if (in_exponent) out += "E" + exponent_sign + (exponent.empty() ? "0" : exponent);
  return out;
}

}  // namespace tagset
