#include "print/length.h"

#include <cctype>
#include <charconv>
#include <string>

namespace tagset::print {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits a length into its number and its unit (the unit possibly empty).
bool split(std::string_view text, double* number, std::string* unit) {
  text = trim(text);
  size_t end = 0;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                               text[end] == '-' || text[end] == '+' || text[end] == 'e' || text[end] == 'E')) {
    // An "e" that starts a unit name is no exponent: lengths here never need one.
    if (text[end] == 'e' || text[end] == 'E') break;
    ++end;
  }
  std::string_view num = text.substr(0, end);
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  if (num.empty()) return false;
  const auto r = std::from_chars(num.data(), num.data() + num.size(), *number);
  if (r.ec != std::errc() || r.ptr != num.data() + num.size()) return false;
  unit->clear();
  for (char c : trim(text.substr(end))) unit->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return true;
}

std::optional<double> in_points(double number, const std::string& unit) {
  if (unit.empty() || unit == "pt") return number;
  if (unit == "in") return number * kPointsPerInch;
  if (unit == "mm") return number * kPointsPerMm;
  if (unit == "cm") return number * 10 * kPointsPerMm;
  if (unit == "pc") return number * 12;
  return std::nullopt;
}

}  // namespace

std::optional<double> parse_length(std::string_view text) {
  double number = 0;
  std::string unit;
  if (!split(text, &number, &unit)) return std::nullopt;
  return in_points(number, unit);
}

std::optional<Offset> parse_offset(std::string_view text) {
  text = trim(text);
  const size_t gap = text.find_first_of(" \t");
  if (gap == std::string_view::npos) return std::nullopt;
  double v[2];
  const std::string_view parts[2] = {text.substr(0, gap), trim(text.substr(gap))};
  for (int i = 0; i < 2; ++i) {
    double number = 0;
    std::string unit;
    if (parts[i].find_first_of(" \t") != std::string_view::npos || !split(parts[i], &number, &unit)) return std::nullopt;
    // A user's offset must say its unit: "1.5" could mean millimetres as well as points.
    if (unit.empty() && number != 0) return std::nullopt;
    const auto p = in_points(number, unit);
    if (!p) return std::nullopt;
    v[i] = *p;
  }
  return Offset{v[0], v[1]};
}

}  // namespace tagset::print
