#include "app/label_lines.h"

namespace tagset::app {

namespace {

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trim_right(s);
}

}  // namespace

std::string label_name(std::string_view stored_name) {
  const size_t comma = stored_name.find(',');
  if (comma == std::string_view::npos) return std::string(stored_name);
  std::string out(trim(stored_name.substr(comma + 1)));
  out += ' ';
  out += stored_name.substr(0, comma);
  return out;
}

std::string city_line(std::string_view city, std::string_view state, std::string_view zip, size_t width) {
  std::string tail = ", ";
  tail += state;
  tail += ' ';
  tail += trim_right(zip);
  std::string_view c = trim_right(city);
  if (c.size() + tail.size() > width) c = c.substr(0, width > tail.size() ? width - tail.size() : 0);
  std::string out(c);
  out += tail;
  return out.substr(0, width);
}

std::string normalised_name(std::string_view typed, size_t width) {
  const size_t comma = typed.find(',');
  std::string out(typed);
  if (comma != std::string_view::npos && comma + 1 < typed.size() && typed[comma + 1] != ' ') {
    out = std::string(typed.substr(0, comma)) + ", " + std::string(typed.substr(comma + 1));
  }
  if (out.size() > width) out.resize(width);
  return out;
}

}  // namespace tagset::app
