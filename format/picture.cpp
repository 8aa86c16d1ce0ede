/*
 * Turns value text into display text and back by handing each picture kind to its own formatter or
 * reader. Reading first cuts or pads the text to the picture's width, so that the readers can
 * match characters with positions by index. Numeric and scientific pictures share one reader.
 * String pictures and a null picture use the plain reader, which picks a number out of free text.
 */
#include "format/picture.h"

#include "platform/bytes.h"
#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {
namespace {

// Display text longer than this is never read.
constexpr size_t kMaxDisplayText = 300;

}  // namespace

const Months& default_months() {
  static const Months months = [] {
    Months m;
    const char* abbr[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const char* full[12] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "Novenber", "December"};
    // Slot 0 is blank and the names start at 1, so a month number indexes the arrays directly.
    m.abbr[0] = m.full[0] = "   ";
    for (int i = 0; i < 12; ++i) {
      m.abbr[i + 1] = abbr[i];
      m.full[i + 1] = full[i];
    }
    return m;
  }();
  return months;
}

std::string format_value(std::string_view value_text, const uint8_t* picture, const Months& months) {
  if (picture == nullptr) return std::string(value_text);
  const PictureView pic(picture);
  if (pic.kind() == kStringPicture) return padded(value_text, pic.width());
  if (pic.kind() > kStringPicture) return picture_text::repeat(pic, ' ');  // unused kinds: no positions
  const std::string text = picture_text::prepare(value_text);
  switch (pic.kind()) {
    case kNumericPicture:
      return format_numeric(text, pic);
    case kScientificPicture:
      return format_scientific(text, pic);
    case kDatePicture:
      return format_date(text, pic, months);
    case kTimePicture:
      return format_time(text, pic, months);
    // Only pattern pictures get here, because string and higher kinds have returned above.
    default:
      return format_pattern(text, pic);
  }
}

std::string unformat_value(std::string_view display_text, const uint8_t* picture, const Months& months) {
  std::string_view text = display_text.substr(0, kMaxDisplayText);
  if (picture == nullptr) return unformat_plain(text);
  const PictureView pic(picture);
  text = text.substr(0, pic.width());
  if (pic.kind() >= kStringPicture) return unformat_plain(text);
  // Positions beyond a short text read as blanks.
  const std::string full = padded(text, pic.width());
  switch (pic.kind()) {
    case kNumericPicture:
    case kScientificPicture:
      return unformat_numeric(full, pic);
    case kDatePicture:
      return unformat_date(full, pic, months);
    case kTimePicture:
      return unformat_time(full, pic, months);
    default:
      return unformat_pattern(full, pic);
  }
}

// Keeps a minus before the number, the digits, one point and an exponent, and drops the rest:
// "-$1,234.50" gives "-1234.50".
std::string unformat_plain(std::string_view text) {
  std::string out;
  bool kept_minus = false, kept_exp_minus = false, point = false, nonzero = false, numeric = false, exponent = false,
       kept_digit = false;
  for (char c : text) {
    if (c == '-') {
      // An exponent's minus counts only directly after the E.
      if (exponent && !out.empty() && out.back() == 'E' && !kept_exp_minus) {
        out += c;
        kept_exp_minus = true;
      } else if (!numeric && !kept_minus) {
        out += c;
        kept_minus = true;
      }
    } else if (c == '.') {
      if (!point && !exponent) out += c;
      point = numeric = true;
    } else if (c >= '0' && c <= '9') {
      numeric = true;
      // Leading zeros go, so "007" gives "7"; after a point or an E zeros are kept.
      if (c == '0' && !nonzero && !point && !exponent) continue;
      nonzero |= c != '0';
      out += c;
      kept_digit = true;
    } else if ((c == 'E' || c == 'e') && numeric && !exponent) {
      // A mantissa of zeros has left no digit in out, so "0E5" would otherwise become "E5".
      if (!kept_digit) out += '0';
      out += 'E';
      exponent = true;
    }
  }
  // With no digit kept, as for "-" or "000", the value is zero.
  return kept_digit ? out : "0";
}

}  // namespace tagset
