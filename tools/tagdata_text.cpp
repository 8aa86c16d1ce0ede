#include "tools/tagdata_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tagset::tagdata {

std::string trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trim_right(s);
}

bool utf8_to_cp437(std::string_view utf8, std::string* out, std::string* problem) {
  namespace cp = platform::cp437;
  cp::Utf8Reader reader;
  out->clear();
  for (char ch : utf8) {
    char32_t c = 0;
    const int r = reader.feed(static_cast<uint8_t>(ch), &c);
    if (r == cp::Utf8Reader::kMore) continue;
    if (r != cp::Utf8Reader::kDone) {
      *problem = "not valid UTF-8";
      return false;
    }
    const int b = cp::from_unicode(c);
    if (b < 0) {
      if (c == U'\n' || c == U'\r') {
        *problem = "a line break cannot be stored in a field";
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 form", static_cast<unsigned>(c));
        *problem = buf;
      }
      return false;
    }
    out->push_back(static_cast<char>(b));
  }
  if (reader.in_character()) {
    *problem = "not valid UTF-8";
    return false;
  }
  return true;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace tagset::tagdata
