/*
 * Finds the first and last characters to keep and copies what lies between, so text that is empty
 * or holds nothing else gives an empty string.
 */
#include "format/blanks.h"

namespace tagset {

std::string trim_leading_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trim_trailing_blanks(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));  // npos + 1 == 0
}

std::string trim_blanks(std::string_view text) { return trim_trailing_blanks(trim_leading_blanks(text)); }

std::string trim_white_space(std::string_view text) {
  constexpr std::string_view kWhite = " \t\r";
  const size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return std::string();
  // For "  ab " first is 2 and the last kept character 3, so two characters are copied.
  return std::string(text.substr(first, text.find_last_not_of(kWhite) - first + 1));
}

}  // namespace tagset
