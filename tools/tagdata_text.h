// Text between CSV (UTF-8) and record fields (code page 437, blank-padded).
#pragma once
#include <string>
#include <string_view>

namespace tagset::tagdata {

std::string trim_right(std::string_view s);
std::string trim(std::string_view s);

// The code page 437 form of `utf8`, or false with the reason in `problem` (a byte
// sequence that is not UTF-8, or a character that code page 437 cannot hold).
bool utf8_to_cp437(std::string_view utf8, std::string* out, std::string* problem);

// Letters a to z upper-cased, as the entry forms do for category names.
std::string upper_ascii(std::string_view s);

// True when `s` is one or more of the digits 0 to 9 and nothing else.
bool all_digits(std::string_view s);

}  // namespace tagset::tagdata
