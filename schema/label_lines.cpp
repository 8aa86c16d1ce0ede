#include "schema/label_lines.h"

#include <algorithm>

#include "format/blanks.h"

namespace tagset::schema {

namespace {

// A ZIP of nine digits as ZIP+4; any other as it stands.
std::string printed_zip(std::string_view zip) {
  std::string z = trim_blanks(zip);
  if (z.size() == 9 && std::all_of(z.begin(), z.end(), [](char c) { return c >= '0' && c <= '9'; }))
    z.insert(5, "-");
  return z;
}

}  // namespace

std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width) {
  const std::string st = trim_blanks(state), z = printed_zip(zip);
  std::string tail = st;
  if (!z.empty()) tail = tail.empty() ? z : tail + " " + z;
  std::string out = trim_trailing_blanks(city);
  if (tail.empty()) return out.substr(0, width);
  const std::string between = out.empty() ? "" : st.empty() ? " " : ", ";
  const size_t fixed = between.size() + tail.size();
  if (out.size() + fixed > width) out.resize(width > fixed ? width - fixed : 0);
  out = trim_trailing_blanks(out);
  if (!out.empty()) out += between;
  out += tail;
  return out.substr(0, width);
}

}  // namespace tagset::schema
