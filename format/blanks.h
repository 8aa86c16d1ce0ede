// Blanks at the ends of text: the one way the layers drop the leading and trailing
// spaces of blank-padded fields, messages and lines (only spaces are blanks here).
#pragma once
#include <string>
#include <string_view>

namespace tagset {

std::string trim_blanks(std::string_view text);           // both ends
std::string trim_leading_blanks(std::string_view text);   // the start only
std::string trim_trailing_blanks(std::string_view text);  // the end only

// Both ends of text read from another program's file (an address book's vCard), where
// tabs and a stray carriage return count as white space beside the blanks.
std::string trim_white_space(std::string_view text);

}  // namespace tagset
