// Until the pictures library is linked in: a recognisable stand-in so that the
// value rules can be seen to route texts through format_value and unformat_value.
// format_value brackets the value text; unformat_value keeps digits, "-" and ".".
#include <string>

#include "core/bytes.h"
#include "report/format/picture.h"

namespace tagset {

const Months& default_months() {
  static const Months months;
  return months;
}

std::string format_value(std::string_view value_text, const uint8_t* picture, const Months&) {
  return padded("[" + std::string(value_text) + "]", picture[1]);
}

std::string unformat_value(std::string_view display_text, const uint8_t*, const Months&) {
  std::string out;
  for (char c : display_text)
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') out += c;
  return out.empty() ? "0" : out;
}

}  // namespace tagset
