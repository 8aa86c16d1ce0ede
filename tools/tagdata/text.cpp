/*
 * Helpers that turn imported text into what a record's phone and address fields take. phone_digits
 * cleans a number up in steps, each working on what the one before left, and tells through problem
 * why it refuses one; address_lines gathers trimmed lines and folds them into two. Both use
 * all_digits to tell a bare number from written text.
 */
#include "tools/tagdata/text.h"

#include <algorithm>

#include "format/blanks.h"
#include "format/capitals.h"
#include "schema/field_widths.h"

namespace tagset::tagdata {

std::string upper_ascii(std::string_view s) { return capitals(s); }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool phone_digits(std::string_view text, std::string* digits, std::string* problem) {
  constexpr size_t kMostDigits = schema::kPhoneDigits;
  const std::string trimmed = trim_blanks(text);
  std::string_view t = trimmed;
  // A number cell saved by a spreadsheet.
  if (t.size() > 2 && t.substr(t.size() - 2) == ".0" && all_digits(t.substr(0, t.size() - 2)))
    t.remove_suffix(2);
  // A number with its country code: "+1" is North America's, any other (and the
  // international prefixes 00 and 011) is abroad.
  const std::string_view lead = t.substr(std::min(t.find_first_not_of(" ("), t.size()));
  const size_t first_digit = lead.find_first_of("0123456789");
  // "(+44) 20" has the lead "+44) 20", whose first digit 4 means abroad; "+1 217" goes on.
  if ((lead.substr(0, 1) == "+" && first_digit != std::string_view::npos && lead[first_digit] != '1') ||
      lead.substr(0, 2) == "00" || lead.substr(0, 3) == "011") {
    *problem = "a number abroad (with its country code) cannot be stored; the field holds North American numbers";
    return false;
  }
  digits->clear();
  for (char c : t) {
    // Letters end the scan, or "555-1234 x5" would run the extension into the number as 55512345.
    const auto u = static_cast<unsigned char>(c);
    if (c >= '0' && c <= '9') {
      digits->push_back(c);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0x80) {
      *problem = "a phone number is digits; letters are not taken";
      return false;
    }
  }
  // "+1 217 555 1234" gives 12175551234 and loses the 1; a bare 12175551234 keeps it.
  if (digits->size() == kMostDigits && (*digits)[0] == '1' && !all_digits(t)) digits->erase(0, 1);
  if (digits->size() > kMostDigits) {
    *problem = "a phone number is at most " + std::to_string(kMostDigits) + " digits";
    return false;
  }
  return true;
}

std::pair<std::string, std::string> address_lines(const std::vector<std::string>& parts, const std::string& po_box) {
  std::vector<std::string> lines;
  auto add = [&](std::string_view text) {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      if (std::string t = trim_white_space(text.substr(0, end)); !t.empty()) lines.push_back(std::move(t));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  };
  for (const std::string& p : parts) add(p);
  const std::string box = trim_blanks(po_box);
  // An empty box fails all_digits and adds no line.
  add(all_digits(box) ? "PO Box " + box : box);
  std::pair<std::string, std::string> out;
  // "12 Elm St" and "Apt 4" with box "77" give "12 Elm St" and "Apt 4, PO Box 77"; without a
  // street the box becomes the first line.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      out.first = lines[0];
    } else {
      out.second += (i > 1 ? ", " : "") + lines[i];
    }
  }
  return out;
}

}  // namespace tagset::tagdata
