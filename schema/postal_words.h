// The words of a street address written the postal way: street suffixes, directions
// and unit markers by their standard abbreviations ("STREET" and "STR" are "ST",
// "NORTH" is "N"), so that two spellings of one address read alike.
#pragma once
#include <string_view>

namespace tagset::schema {

// The standard form of one upper-case word of an address; a word that is no suffix,
// direction or unit marker comes back as it is. Every marker of a numbered unit
// ("APT", "APARTMENT", "UNIT", "SUITE", "ROOM") is "#", as a "#" may stand for any of them.
std::string_view postal_word(std::string_view upper_word);

}  // namespace tagset::schema
