// Time pictures: a time value shown as hours and minutes (formats 1 to 3, format 3
// with AM/PM at positions 5-6) or hours, minutes and seconds (format 4).
#include <string>

#include "format/dates.h"
#include "format/picture_kinds.h"
#include "format/picture_text.h"

namespace tagset {

using namespace pic;

std::string format_time(std::string_view text, const PictureView& pic, const Months& months) {
  const int32_t t = picture_text::read_long(text);
  if (pic.blank_when_zero() && t == 0) return picture_text::repeat(pic, ' ');
  std::string out = picture_text::initial_text(pic);
  int h, m, s, hs;
  if (!time_to_parts(t, &h, &m, &s, &hs)) return out;
  const int format = pic.byte(kFormat);
  int number;
  switch (format) {
    case 1:
    case 2:
      if (h == 0 && m == 0) h = 24;
      number = h * 100 + m;
      break;
    case 3: {
      const std::string& mark = h >= 12 ? months.pm : months.am;
      for (size_t k = 0; k < 2 && 5 + k < out.size(); ++k) out[5 + k] = k < mark.size() ? mark[k] : ' ';
      if (h >= 12) h -= 12;
      if (h == 0) h = 12;
      number = h * 100 + m;
      break;
    }
    case 4:
      if (h == 0 && m == 0 && s == 0) h = 24;
      number = h * 10000 + m * 100 + s;
      break;
    default:
      return out;
  }
  picture_text::place_from_right(out, pic, std::to_string(number), pic.width(), kDigit);

  // Zero fill up to the first digit shown; all formats but 2 keep the first digit
  // position blank (" 9:05", " 0:05"), format 2 fills it too ("0905").
  bool skip_first = format != 2;
  for (int j = 0; j < pic.width(); ++j) {
    if (pic.type(j) != kDigit) continue;
    if (out[j] != ' ') break;
    if (skip_first) {
      skip_first = false;
      continue;
    }
    out[j] = '0';
  }
  return out;
}

std::string unformat_time(std::string_view text, const PictureView& pic, const Months& months) {
  picture_text::Scanner sc(text);
  sc.skip_leading();
  int64_t h = 0, m = 0, s = 0;
  switch (pic.byte(kFormat)) {
    case 1:
      h = sc.number();
      m = sc.number();
      break;
    case 2: {
      int64_t n = sc.number();
      h = n / 100;
      m = n % 100;
      break;
    }
    case 3: {
      h = sc.digits();
      sc.skip_to_digit();
      m = sc.digits();
      const char pm = months.pm.empty() ? 'P' : months.pm[0];
      if (sc.next_letter() == pm) {
        if (h != 12) h += 12;
      } else if (h == 12) {
        h = 24;
      }
      break;
    }
    case 4:
      h = sc.number();
      m = sc.number();
      s = sc.number();
      break;
    default:
      return "0";
  }
  if (h == 0 && m == 0 && s == 0) return "0";
  if (h == 24) h = 0;
  if (h > 99 || m > 99 || s > 99) return "0";
  int32_t t = time_from_parts(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), 0);
  return t < 0 ? "0" : std::to_string(t);
}

}  // namespace tagset
