/*
 * Shifts only ASCII letters in a copy, so the locale plays no part.
 */
#include "format/capitals.h"

namespace tagset {

std::string capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace tagset
