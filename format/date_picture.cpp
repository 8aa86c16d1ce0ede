// Date pictures: a day number shown by one of twelve formats, and read back.
//
//  format  number placed              names
//  1       m d yy   (m*10000+d*100+yy)
//  2       m d yyyy
//  3       d yyyy                     abbreviation at 0-2
//  4       d yyyy                     full name from 0, then justified
//  5       d m yy
//  6       d m yyyy
//  7       d yy                       abbreviation at 3-5
//  8       d yyyy                     abbreviation at 3-5
//  9, 11   yy m d (six digits)
//  10, 12  yyyy m d
#include <string>

#include "format/dates.h"
#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {
namespace {

using namespace pic;

// Text shorter than `length` is filled out with blanks; writing stops at the end of `out`, whose
// length stays.
void write_at(std::string& out, size_t at, std::string_view text, size_t length) {
  for (size_t k = 0; k < length && at + k < out.size(); ++k) out[at + k] = k < text.size() ? text[k] : ' ';
}

// Moves the characters of out[b, e) over the stretch's trailing (right) or leading
// (left) blanks; the length stays.
void justify(std::string& out, size_t b, size_t e, bool right) {
  // A picture may be shorter than the fixed columns asked for: the stretch is cut to fit, or left
  // alone when nothing remains.
  e = std::min(e, out.size());
  if (b >= e) return;
  std::string part = out.substr(b, e - b);
  size_t first = part.find_first_not_of(' ');
  if (first == std::string::npos) return;
  size_t last = part.find_last_not_of(' ');
  std::string body = part.substr(first, last + 1 - first);
  std::string pad(part.size() - body.size(), ' ');
  out.replace(b, e - b, right ? pad + body : body + pad);
}

// The month from 1 to 12 whose name comes next in the text, 0 when none matches; names[0] is not
// tried.
int match_month(picture_text::Scanner& sc, const std::string (&names)[13]) {
  for (int m = 1; m <= 12; ++m)
    if (sc.match(names[m])) return m;
  return 0;
}

}  // namespace

// Packs the parts of the date into one number whose digits fill the picture from the right, then
// writes the month's name over it where the format has one.
std::string format_date(std::string_view text, const PictureView& pic, const Months& months) {
  const int32_t n = picture_text::read_long(text);
  if (pic.blank_when_zero() && n == 0) return picture_text::repeat(pic, ' ');
  std::string out = picture_text::initial_text(pic);
  int m, d, y;
  // A number that gives no date leaves the picture's initial text without digits.
  if (!date_to_parts(n, &m, &d, &y)) return out;
  const int yy = y % 100;
  const int format = pic.byte(kFormat);
  int64_t number = 0;
  switch (format) {
    case 1:
      // March 7, 1985 gives 30000 + 700 + 85 = 30785.
      number = m * 10000 + d * 100 + yy;
      break;
    case 2:
      number = m * 1000000 + d * 10000 + y;
      break;
    case 3:
    case 4:
    case 8:
      // The month is left out here, as it is written by name below: day 7 of 1985 gives 71985.
      number = d * 10000 + y;
      break;
    case 5:
      number = d * 10000 + m * 100 + yy;
      break;
    case 6:
      number = d * 1000000 + m * 10000 + y;
      break;
    case 7:
      number = d * 100 + yy;
      break;
    case 9:
    case 11:
      number = yy * 10000 + m * 100 + d;
      break;
    case 10:
    case 12:
      number = y * 10000 + m * 100 + d;
      break;
    default:
      return out;
  }
  std::string digits = std::to_string(number);
  // Years ending in 00 to 09 would lose their leading zeros: March 7, 2005 gives 50307, made
  // 050307 here.
  if (format == 9 || format == 11) digits.insert(0, 6 - std::min<size_t>(6, digits.size()), '0');
  picture_text::place_from_right(out, pic, digits, pic.width(), kDigit);

  if (format == 3) write_at(out, 0, months.abbr[m], 3);
  if (format == 7 || format == 8) write_at(out, 3, months.abbr[m], 3);
  if (format == 4) {
    write_at(out, 0, months.full[m], months.full[m].size());
    // The name moves against column 12: "September" goes from columns 0-8 to 3-11.
    justify(out, 0, 12, true);
    if (pic.chr(kSeparator) == ' ') {
      // With a blank separator the gaps close from the right end leftwards, so each wider stretch
      // carries along what was already closed up, and the name ends at column 0.
      justify(out, 16, out.size(), false);
      justify(out, 13, out.size(), false);
      justify(out, 0, out.size(), false);
    }
  }
  return out;
}

// Reads the parts in the order the format shows them and gives the day number as text, "0" when
// they make no date.
std::string unformat_date(std::string_view text, const PictureView& pic, const Months& months) {
  picture_text::Scanner sc(text);
  sc.skip_leading();
  int64_t m = 0, d = 0, y = 0;
  switch (pic.byte(kFormat)) {
    case 1:
    case 2:
      m = sc.number();
      d = sc.number();
      y = sc.number();
      break;
    case 5:
    case 6:
      d = sc.number();
      m = sc.number();
      y = sc.number();
      break;
    case 9:
    case 10:
      y = sc.number();
      m = sc.number();
      d = sc.number();
      break;
    case 3:
    case 4:
      m = match_month(sc, pic.byte(kFormat) == 3 ? months.abbr : months.full);
      sc.skip_to_digit();
      d = sc.number();
      y = sc.number();
      break;
    case 7:
    case 8:
      d = sc.digits();
      sc.skip_to_letter();
      m = match_month(sc, months.abbr);
      sc.skip_to_digit();
      y = sc.number();
      break;
    case 11:
    case 12: {
      int64_t n = sc.number();
      // Six and eight digits split alike: 850307 gives 85, 3 and 7, and 19850307 gives 1985, 3 and
      // 7.
      y = n / 10000;
      m = n % 10000 / 100;
      d = n % 100;
      break;
    }
    default:
      return "0";
  }
  // Checked while still 64 bits wide, so that a large number is not cut down to a plausible part
  // by the casts below.
  if (m > 99 || d > 99 || y > 9999) return "0";
  int32_t day_number = date_from_parts(static_cast<int>(m), static_cast<int>(d), static_cast<int>(y));
  return day_number < 0 ? "0" : std::to_string(day_number);
}

}  // namespace tagset
