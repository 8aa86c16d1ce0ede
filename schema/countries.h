// The countries of the world by their ISO 3166 codes: found from the names that people
// and address books write for them, in many languages, and written on a label's line.
#pragma once
#include <string>
#include <string_view>

namespace tagset::schema {

// The two-letter code of the country that `written` names: its name in English,
// German, French, Spanish, Italian, Dutch, Portuguese and a dozen more languages, and
// in its own ("Germany", "Deutschland", "Allemagne", "Alemania"), its two- or
// three-letter code ("DE", "DEU"), or a common other name ("USA", "U.S.A.", "UK",
// "Great Britain", "Holland"). Case, accents, blanks and punctuation do not matter.
// "" when it names no country.
std::string find_country(std::string_view written);

// True when `stored_line` (as a record holds it, in code page 437) is a line that names a
// country in capitals, as the import puts a country from abroad on an address's last
// free line ("FRANCE", "SCHWEIZ"): the label prints it below the city line, where the
// post looks for it.
bool is_country_line(std::string_view stored_line);

// The line that names country `code` on a letter from abroad: its name in `language`
// (a language code: "en", "de"; English when the language is not known), in
// capitals, in UTF-8: "SWITZERLAND", "SCHWEIZ".
std::string country_line(std::string_view code, std::string_view language);

// `text` (UTF-8) in capitals as `language` writes them: "Côte d'Ivoire" gives
// "CÔTE D'IVOIRE".
std::string in_capitals(std::string_view text, std::string_view language);

// The country and the language of a locale's name as the environment holds it
// ("de_CH.UTF-8" gives "CH" and "de"); each "" when the name does not say (C, POSIX).
struct LocaleParts {
  std::string country, language;
};
LocaleParts locale_parts(std::string_view locale_name);

}  // namespace tagset::schema
