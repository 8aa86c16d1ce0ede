#include "schema/find_text.h"

#include <string>

#include "format/blanks.h"
#include "format/capitals.h"

namespace tagset::schema {

namespace {

// The digits of a number written as a phone is ("(217) 555-0142", "217.555"); empty
// for anything else.
std::string phone_digits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digits.push_back(c);
    else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.' && c != '/' && c != '+')
      return "";
  }
  return digits;
}

}  // namespace

bool person_has_text(const PersonText& p, int64_t phone, std::string_view text) {
  const std::string wanted = capitals(trim_blanks(text));
  if (wanted.empty()) return false;
  for (std::string_view field : {p.name, p.address, p.address1, p.city, p.state, p.zip})
    if (capitals(field).find(wanted) != std::string::npos) return true;
  const std::string digits = phone_digits(wanted);
  return phone > 0 && !digits.empty() && std::to_string(phone).find(digits) != std::string::npos;
}

}  // namespace tagset::schema
