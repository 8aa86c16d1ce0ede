#include "schema/label_lines.h"

#include "format/blanks.h"

namespace tagset::schema {

std::string label_name(std::string_view stored_name) {
  const size_t comma = stored_name.find(',');
  if (comma == std::string_view::npos) return std::string(stored_name);
  std::string out = trim_blanks(stored_name.substr(comma + 1));
  out += ' ';
  out += stored_name.substr(0, comma);
  return out;
}

std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width) {
  std::string tail = ", ";
  tail += state;
  tail += ' ';
  tail += trim_trailing_blanks(zip);
  std::string out = trim_trailing_blanks(city);
  if (out.size() + tail.size() > width) out.resize(width > tail.size() ? width - tail.size() : 0);
  out += tail;
  return out.substr(0, width);
}

}  // namespace tagset::schema
