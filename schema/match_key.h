// The form of a word or phrase under which spellings that differ only in letter case,
// accents, blanks and punctuation are one: how names written by people and by other
// programs (column headers, countries, states) are looked up.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// `text` (UTF-8) case-folded, without accents and without anything but letters and
// digits: "Home Zip-Code" and "home zipcode" give "homezipcode", "Straße privat" and
// "Strasse Privat" "strasseprivat", "Código postal" "codigopostal".
std::string match_key(std::string_view text);

}  // namespace tagset::schema
