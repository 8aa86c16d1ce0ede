#include "tools/tagdata/formatted_address.h"

#include <regex>

#include "format/blanks.h"
#include "schema/countries.h"
#include "schema/state_codes.h"

namespace tagset::tagdata {

namespace {

std::vector<std::string> pieces(std::string_view text, char at) {
  std::vector<std::string> out;
  for (;;) {
    const size_t end = text.find(at);
    if (std::string p = trim_white_space(text.substr(0, end)); !p.empty()) out.push_back(std::move(p));
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

// Without blanks and commas at its ends.
std::string trimmed(std::string s) {
  s = trim_white_space(s);
  while (!s.empty() && (s.back() == ',' || s.back() == ' ')) s.pop_back();
  while (!s.empty() && (s.front() == ',' || s.front() == ' ')) s.erase(0, 1);
  return s;
}

// "Springfield, IL 62701", "Albany New York 12207", "Toronto ON M5V 2T6", or "IL 62701"
// alone (`city` then empty): the region is the last one, two or three words before the
// ZIP or postal code that name a state or province.
bool north_american(const std::string& line, AddressParts* a) {
  static const std::regex ending(R"(^(.*?)\s+(\d{5}(-\d{4})?|[A-Za-z]\d[A-Za-z] ?\d[A-Za-z]\d)$)");
  std::smatch m;
  if (!std::regex_match(line, m, ending)) return false;
  const std::string before = trimmed(m[1].str());
  std::vector<std::string> words = pieces(before, ' ');
  for (size_t n = 1; n <= 3 && n <= words.size(); ++n) {
    std::string region;
    for (size_t k = words.size() - n; k < words.size(); ++k) region += (region.empty() ? "" : " ") + words[k];
    if (schema::find_region(trimmed(region)) == nullptr) continue;
    std::string city;
    for (size_t k = 0; k + n < words.size(); ++k) city += (city.empty() ? "" : " ") + words[k];
    a->city = trimmed(city);
    a->region = trimmed(region);
    a->postal = m[2].str();
    return true;
  }
  return false;
}

// "10115 Berlin", "D-10115 Berlin", "CH-8001 Zürich", "1012 AB Amsterdam", "114 55
// Stockholm", "00-950 Warszawa", "104-0061 Tokyo", "1000-001 Lisboa".
bool code_first(const std::string& line, AddressParts* a) {
  static const std::regex start(R"(^(\d{4} ?[A-Z]{2}|\d{3}-\d{4}|\d{4,5}-\d{3}|([A-Z]{1,3}-)?\d{4,6}|\d{3} \d{2}|\d{2}-\d{3})\s+(\D.*)$)");
  std::smatch m;
  if (!std::regex_match(line, m, start)) return false;
  a->postal = m[1].str();
  a->city = trimmed(m[3].str());
  return true;
}

// A British postcode ("SW1A 1AA", "M1 1AE", "EH1 1YZ") or an Irish one ("D01 F5P2").
constexpr const char* kUkCode = R"([A-Za-z]{1,2}\d[A-Za-z\d]? ?\d[A-Za-z]{2}|[A-Za-z]\d[\dWw] ?[A-Za-z\d]{4})";

// "London SW1A 1AA", "Springfield 62701", "Oslo 0150", "Tokyo 104-0061".
bool code_last(const std::string& line, AddressParts* a) {
  static const std::regex ending(std::string(R"(^(.*\D),?\s+()") + kUkCode +
                                 R"(|\d{3} \d{2}|\d{3}-\d{4}|\d{4,5}-\d{3}|\d{4,6})$)");
  std::smatch m;
  if (!std::regex_match(line, m, ending)) return false;
  a->city = trimmed(m[1].str());
  a->postal = m[2].str();
  return true;
}

}  // namespace

AddressParts split_formatted_address(std::string_view text) {
  AddressParts a;
  std::vector<std::string> lines = pieces(text, '\n');
  if (lines.size() == 1) lines = pieces(lines[0], ',');
  if (lines.size() > 1 && !schema::find_country(lines.back()).empty()) {
    a.country = lines.back();
    lines.pop_back();
  }
  if (lines.empty()) return a;
  static const std::regex uk_code_alone(kUkCode);
  const std::string last = lines.back();
  lines.pop_back();
  if (!lines.empty() && std::regex_match(last, uk_code_alone)) {
    // The postcode on a line of its own, the town above it.
    a.postal = last;
    a.city = trimmed(lines.back());
    lines.pop_back();
  } else if (north_american(last, &a) || code_first(last, &a) || code_last(last, &a)) {
    // "IL 62701" on a line (or a piece) of its own: the city is the one above it.
    if (a.city.empty() && !lines.empty()) {
      a.city = trimmed(lines.back());
      lines.pop_back();
    }
  } else {
    a.city = trimmed(last);
  }
  a.street_lines = std::move(lines);
  return a;
}

}  // namespace tagset::tagdata
