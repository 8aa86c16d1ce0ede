#include "app/mailing_choice.h"

#include <algorithm>
#include <cctype>

namespace tagset::app {

namespace {

std::string upper_trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string out = s.substr(first, s.find_last_not_of(' ') - first + 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool all_digits(const std::string& s) {
  return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool MailingChoice::takes(const std::array<int32_t, schema::kCategoriesPerPerson>& cats) const {
  if (everyone) return true;
  for (int32_t c : cats)
    if (c != 0 && std::find(categories.begin(), categories.end(), c) != categories.end()) return true;
  return false;
}

MailingChoice& mailing_choice() {
  static MailingChoice choice;
  return choice;
}

std::optional<MailingChoice> read_categories(const std::string& typed, std::string* error) {
  error->clear();
  const std::string text = upper_trimmed(typed);
  if (text.empty()) return std::nullopt;
  MailingChoice c;
  if (text == "*" || text == "ALL") {
    c.everyone = true;
    return c;
  }
  auto add = [&c](int n, bool ranged) {
    const bool listed = std::find(c.categories.begin(), c.categories.end(), n) != c.categories.end();
    const bool range_only = std::find(c.in_ranges.begin(), c.in_ranges.end(), n) != c.in_ranges.end();
    if (!listed) c.categories.push_back(n);
    if (ranged && !listed) c.in_ranges.push_back(n);
    if (!ranged && range_only) c.in_ranges.erase(std::find(c.in_ranges.begin(), c.in_ranges.end(), n));
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(", ", at), text.size());
    const std::string item = text.substr(at, end - at);
    at = end + 1;
    if (item.empty()) continue;
    const size_t dash = item.find('-');
    const std::string low = item.substr(0, dash), high = dash == std::string::npos ? low : item.substr(dash + 1);
    if (!all_digits(low) || !all_digits(high)) {
      *error = "NOT A CATEGORY NUMBER: " + item.substr(0, 12);
      return std::nullopt;
    }
    const int from = std::stoi(low), to = std::stoi(high);
    if (!schema::is_category_number(from) || !schema::is_category_number(to) || from > to) {
      *error = "NO CATEGORY " + item.substr(0, 12) + " (1 TO 98)";
      return std::nullopt;
    }
    for (int n = from; n <= to; ++n) add(n, from != to);
  }
  if (c.categories.empty()) return std::nullopt;
  return c;
}

}  // namespace tagset::app
