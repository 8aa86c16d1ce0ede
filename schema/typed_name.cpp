#include "schema/typed_name.h"

namespace tagset::schema {

std::string normalised_name(std::string_view typed, size_t width) {
  const size_t comma = typed.find(',');
  std::string out(typed);
  if (comma != std::string_view::npos && comma + 1 < typed.size() && typed[comma + 1] != ' ') {
    out = std::string(typed.substr(0, comma)) + ", " + std::string(typed.substr(comma + 1));
  }
  if (out.size() > width) out.resize(width);
  return out;
}

}  // namespace tagset::schema
