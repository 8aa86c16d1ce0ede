/*
 * Builds the descriptor bytes of display pictures from readable options or templates. The builders
 * of position-based pictures add positions from left to right to a Layout, call build to get a
 * head plus those entries, and then fill in any head bytes particular to their kind. That order
 * matters, since build creates a zeroed head and derives the width, edit range and digit count
 * from the positions. String pictures have no positions and write their head directly.
 */
#include "format/picture_builder.h"

#include <algorithm>

#include "platform/bytes.h"
#include "format/picture.h"
#include "format/picture_layout.h"

namespace tagset {
namespace {

using namespace pic;

// Collects the position entries, then writes the head around them.
class Layout {
 public:
  explicit Layout(PictureKind kind) : kind_(kind) {}

  // Each position takes two bytes, the character and then its type with the optional blank-zero
  // flag, so position i has its type at 2 * i + 1.
  void add(char literal, PositionType type, bool blank_zero = false) {
    positions_.push_back(static_cast<uint8_t>(literal));
    positions_.push_back(static_cast<uint8_t>(type | (blank_zero ? kBlankZero : 0)));
  }
  int size() const { return static_cast<int>(positions_.size() / 2); }
  void resize(int width) {
    while (size() < width) add(' ', kLiteral);
    positions_.resize(2 * std::min(width, size()));
  }

  // Head bytes; the caller fills the kind-specific ones afterwards.
  PictureBytes build(bool blank_when_zero) {
    // The width must fit one byte of the head, so positions past 255 are dropped.
    const int width = std::min(size(), 255);
    positions_.resize(2 * width);
    int first = -1, last = -1, digits = 0;
    for (int i = 0; i < width; ++i) {
      // Exponent digits have another type, so in a scientific picture the edit range and digit
      // count cover the mantissa only.
      if ((positions_[2 * i + 1] & kTypeMask) != kDigit) continue;
      if (first < 0) first = i;
      last = i;
      ++digits;
    }
    // This writes the mark into positions_ itself, so build comes last: a digit added afterwards
    // would leave the mark on an inner position.
    if (last >= 0) positions_[2 * last + 1] |= kRightmostDigit;
    // Without digits the edit range is the whole layout; an empty layout leaves last at -1, which
    // the std::max calls below raise to 0.
    if (first < 0) first = 0, last = width - 1;

    PictureBytes b(kHeadSize + positions_.size(), 0);
    for (size_t k = 0; k < positions_.size(); ++k) b[kHeadSize + k] = positions_[k];
    b[kKind] = 19;
    b[kWidth] = static_cast<uint8_t>(width);
    // The upper eight bits hold the last digit position. For "(ZZZ)###-####" first is 1, last is
    // 12 and digits is 10.
    put_u16(&b[kFlags], static_cast<uint16_t>(kind_ | kStoredMark | (blank_when_zero ? kBlankWhenZero : 0) |
                                              (std::max(last, 0) << 8)));
    b[kFirstEdit] = static_cast<uint8_t>(first);
    b[kLastEdit] = static_cast<uint8_t>(std::max(last, 0));
    b[kDigitCount] = static_cast<uint8_t>(digits);
    return b;
  }

  // Adds positions from a template: '#' digit, 'Z' blank-zero digit, 'S' `separator`,
  // 'A' a blank literal; other characters are literals.
  void add_template(std::string_view layout, char separator) {
    for (char c : layout) {
      if (c == '#' || c == 'Z') {
        add(' ', kDigit, c == 'Z');
      } else {
        add(c == 'S' ? separator : c == 'A' ? ' ' : c, kLiteral);
      }
    }
  }

 private:
  PictureKind kind_;
  std::vector<uint8_t> positions_;
};

}  // namespace

PictureBytes numeric_picture(const NumericPictureOptions& s) {
  Layout l(kNumericPicture);
  const std::string currency = s.currency.substr(0, kCurrencyMax);
  int left_sign_at = 0;
  if (!s.floating) {
    if (s.left_sign) l.add(' ', kSign);
    for (char c : currency) l.add(c, kLiteral);
  } else {
    // These positions only reserve room: format_numeric writes the currency over them, against the
    // leftmost digit or, with sign_fixed, at the far left.
    for (size_t k = 0; k < currency.size(); ++k) l.add(' ', kFillPos);
    if (s.left_sign) {
      left_sign_at = s.sign_fixed ? l.size() : 0;
      l.add(' ', s.sign_fixed ? kSign : kFillPos);
    }
  }
  for (int k = s.integer_digits; k > 0; --k) {
    l.add(' ', kDigit);
    // k counts the digits left, this one included. With 7 digits the separator follows k = 7 and k
    // = 4, giving #,###,###; k > 1 keeps it from following the last digit.
    if (s.group && k > 1 && (k - 1) % 3 == 0) l.add(s.group, kLiteral);
  }
  int point_at = 0;
  if (s.decimals > 0) {
    point_at = l.size();
    l.add(s.point, kPoint);
    for (int k = 0; k < s.decimals; ++k) l.add(' ', kDigit);
  }
  int right_sign_at = 0;
  if (s.right_sign) {
    right_sign_at = l.size();
    l.add(' ', kSign2);
  }

  PictureBytes b = l.build(s.blank_when_zero);
  b[kIntegerDigits] = static_cast<uint8_t>(s.integer_digits);
  b[kDecimals] = static_cast<uint8_t>(s.decimals);
  b[kDecimalPos] = static_cast<uint8_t>(point_at);
  b[kDecimalKey] = static_cast<uint8_t>(s.decimals > 0 ? s.point : 0);
  b[kLeftSign] = static_cast<uint8_t>(s.left_sign);
  b[kLeftSignPos] = static_cast<uint8_t>(left_sign_at);
  b[kRightSign] = static_cast<uint8_t>(s.right_sign);
  b[kRightSignPos] = static_cast<uint8_t>(right_sign_at);
  b[kFill] = static_cast<uint8_t>(s.fill);
  std::copy(currency.begin(), currency.end(), b.begin() + kCurrency);
  uint8_t options = 0;
  if (!currency.empty()) options |= kHasCurrency | static_cast<uint8_t>(currency.size());
  if (s.floating) options |= kFloating;
  if (s.left_sign) options |= kHasLeftSign;
  if (s.right_sign) options |= kHasRightSign;
  if (s.fill) options |= kHasFill;
  b[kOptions] = options;
  // format_numeric reads this to choose between a sign next to the digits and one at kLeftSignPos.
  b[kPlacement] = s.floating && s.sign_fixed ? kSignFixed : 0;
  return b;
}

PictureBytes app_numeric_picture(int width) {
  NumericPictureOptions s;
  s.integer_digits = width;
  s.floating = true;
  // These options add no sign, currency or separator, so position i is digit i. The loop below
  // stops before the last digit, so width 3 marks positions 0 and 1.
  PictureBytes b = numeric_picture(s);
  // Leading zeros show as blanks while the number is being edited, as they do once it
  // is shown ("  5", not "005"); formatting itself does not look at these marks.
  for (int i = 0; i + 1 < width; ++i) {
    uint8_t& token = b[25 + 2 * i + 1];
    if ((token & 0x0F) == 7) token |= 0x20;
  }
  return b;
}

// An unknown format yields an empty layout, and a positive width then adds only blank literals.
PictureBytes date_picture(int format, int width, char separator) {
  static constexpr std::string_view kLayouts[13] = {
      "",           "Z#S##S##",   "Z#S##S####", "AAA Z#S####", "AAAAAAAAAAAA Z#S ####",
      "Z#S##S##",   "Z#S##S####", "Z#SAAAS##",  "Z#SAAAS####", "##S##S##",
      "####S##S##", "######",     "########"};
  Layout l(kDatePicture);
  // With a blank separator the full-name layout drops the blank before the year, so
  // that the justified text reads "January 15 1990".
  std::string_view layout = format >= 1 && format <= 12 ? kLayouts[format] : "";
  if (format == 4 && separator == ' ') layout = "AAAAAAAAAAAA Z#S####";
  l.add_template(layout, separator);
  if (width > 0) l.resize(width);
  PictureBytes b = l.build(false);
  b[kFormat] = static_cast<uint8_t>(format);
  b[kSeparator] = static_cast<uint8_t>(separator);
  return b;
}

PictureBytes app_date_picture() { return date_picture(1, 8, '/'); }

PictureBytes time_picture(int format, char separator) {
  static constexpr std::string_view kLayouts[5] = {"", "Z#S##", "####", "Z#S##AA", "Z#S##S##"};
  Layout l(kTimePicture);
  l.add_template(format >= 1 && format <= 4 ? kLayouts[format] : "", separator);
  PictureBytes b = l.build(false);
  b[kFormat] = static_cast<uint8_t>(format);
  b[kSeparator] = static_cast<uint8_t>(separator);
  return b;
}

// Does not use add_template, where S and A have a special meaning; here they are ordinary
// literals.
PictureBytes pattern_picture(std::string_view layout, bool blank_when_zero) {
  Layout l(kPatternPicture);
  for (char c : layout) {
    if (c == '#' || c == 'Z') {
      l.add(' ', kDigit, c == 'Z');
    } else {
      l.add(c, kLiteral);
    }
  }
  return l.build(blank_when_zero);
}

PictureBytes phone_picture() { return pattern_picture("(ZZZ)###-####"); }
// There is no digit position, so format_pattern shows a nonzero whole part as asterisks.
PictureBytes blank_pattern_picture() { return pattern_picture(" "); }

PictureBytes scientific_picture(int integer_digits, int decimals, int exponent_digits, bool blank_when_zero) {
  Layout l(kScientificPicture);
  l.add(' ', kSign);
  for (int k = 0; k < integer_digits; ++k) l.add(' ', kDigit, k + 1 < integer_digits);
  if (decimals > 0) {
    l.add('.', kPoint);
    for (int k = 0; k < decimals; ++k) l.add(' ', kDigit);
  }
  // Taken before the exponent is added: (1, 2, 2) has sign, digit, point and two decimals, so 5 of
  // its 9 positions.
  const int mantissa_positions = l.size();
  l.add('E', kExpMark);
  l.add('+', kExpSign);
  for (int k = 0; k < exponent_digits; ++k) l.add(' ', kExpDigit);
  PictureBytes b = l.build(blank_when_zero);
  b[kIntegerDigits] = static_cast<uint8_t>(integer_digits);
  b[kDecimals] = static_cast<uint8_t>(decimals);
  b[kMantissaPositions] = static_cast<uint8_t>(mantissa_positions);
  return b;
}

PictureBytes string_picture(int width) {
  // Keeps width - 1 from going negative and the width within one byte.
  width = std::clamp(width, 1, 255);
  PictureBytes b(kHeadSize, 0);
  b[kKind] = 19;
  b[kWidth] = static_cast<uint8_t>(width);
  put_u16(&b[kFlags], static_cast<uint16_t>(kStringPicture | kStoredMark | ((width - 1) << 8)));
  b[kLastEdit] = static_cast<uint8_t>(width - 1);
  return b;
}

}  // namespace tagset
