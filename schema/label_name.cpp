// The name a label prints: surname and given names turned around, a suffix after the
// surname, a firm's name as it stands.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "format/blanks.h"
#include "schema/label_lines.h"

namespace tagset::schema {

namespace {

// The words that end a firm's name, compared in capitals with their dots left out
// ("Inc.", "L.L.C.", "GmbH"). A person's given names never end so.
constexpr std::array<std::string_view, 22> kCompanyForms = {
    "INC", "INCORPORATED", "LLC", "LLP", "LTD", "LIMITED", "CO",  "CORP", "CORPORATION", "COMPANY", "GMBH",
    "AG",  "KG",           "PLC", "PTY", "SA",  "SARL",    "SRL", "SPA",  "BV",          "NV",      "OY"};

// True when the last word of `part` is a company form.
bool ends_in_company_form(std::string_view part) {
  const std::string text = trim_blanks(part);
  const size_t space = text.find_last_of(' ');
  std::string word;
  for (char c : std::string_view(text).substr(space == std::string::npos ? 0 : space + 1))
    if (c != '.') word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  for (std::string_view form : kCompanyForms)
    if (word == form) return true;
  return false;
}

// `a`, a blank and `b`, either of them left out when empty.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

}  // namespace

std::string label_name(std::string_view stored_name) {
  const size_t comma = stored_name.find(',');
  if (comma == std::string_view::npos) return std::string(stored_name);
  const std::string_view rest = stored_name.substr(comma + 1);
  const size_t second = rest.find(',');
  const std::string_view given = rest.substr(0, second);
  if (ends_in_company_form(given)) return trim_trailing_blanks(stored_name);
  const std::string suffix = second == std::string_view::npos ? "" : trim_blanks(rest.substr(second + 1));
  return joined(joined(trim_blanks(given), trim_blanks(stored_name.substr(0, comma))), suffix);
}

}  // namespace tagset::schema
