#include "schema/address_lines.h"

namespace tagset::schema {

namespace {
bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }
}  // namespace

bool move_address_up(std::string& first, std::string& second) {
  if (!blank(first) || blank(second)) return false;
  first = std::move(second);
  second.clear();
  return true;
}

}  // namespace tagset::schema
