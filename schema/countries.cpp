#include "schema/countries.h"

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "schema/match_key.h"

namespace tagset::schema {

namespace {

// The languages whose names of the countries are looked for, beside each country's own.
constexpr const char* kLanguages[] = {"en", "de", "fr", "es", "it", "nl", "pt", "pl", "sv", "da", "nb",
                                      "fi", "cs", "hu", "ro", "tr", "el", "ru", "uk", "ja", "zh"};

// Names in use that are none of the languages' own name for the country.
constexpr std::pair<const char*, const char*> kOtherNames[] = {
    {"USA", "US"},
    {"U.S.", "US"},
    {"United States of America", "US"},
    {"America", "US"},
    {"Estados Unidos de America", "US"},
    {"Etats-Unis d'Amerique", "US"},
    {"Vereinigte Staaten von Amerika", "US"},
    {"UK", "GB"},
    {"Great Britain", "GB"},
    {"Britain", "GB"},
    {"England", "GB"},
    {"Scotland", "GB"},
    {"Wales", "GB"},
    {"Northern Ireland", "GB"},
    {"Grossbritannien", "GB"},
    {"Angleterre", "GB"},
    {"Grande-Bretagne", "GB"},
    {"Inglaterra", "GB"},
    {"Gran Bretana", "GB"},
    {"Holland", "NL"},
    {"The Netherlands", "NL"},
    {"Czech Republic", "CZ"},
    {"Republic of Korea", "KR"},
    {"Korea", "KR"},
    {"Russian Federation", "RU"},
    {"Ivory Coast", "CI"},
    {"Burma", "MM"},
    {"Vatican", "VA"},
    {"Macedonia", "MK"},
    {"Swaziland", "SZ"},
    {"Turkey", "TR"},
    {"Turkiye", "TR"},
};

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::map<std::string, std::string> make_index() {
  std::map<std::string, std::string> index;
  std::vector<std::string> codes;
  for (const char* const* c = icu::Locale::getISOCountries(); *c != nullptr; ++c) codes.emplace_back(*c);
  // Codes first, then English names, then each country's own, then the rest: where two
  // countries share a name in different languages, the earlier one keeps it.
  for (const std::string& code : codes) {
    const icu::Locale place("", code.c_str());
    index.emplace(match_key(code), code);
    index.emplace(match_key(place.getISO3Country()), code);
  }
  for (const auto& [name, code] : kOtherNames) index.emplace(match_key(name), code);
  auto add = [&](const std::string& code, const icu::Locale& language) {
    icu::UnicodeString name;
    icu::Locale("", code.c_str()).getDisplayCountry(language, name);
    index.emplace(match_key(utf8(name)), code);
  };
  for (const std::string& code : codes) add(code, icu::Locale("en"));
  for (const std::string& code : codes) {
    UErrorCode e = U_ZERO_ERROR;
    icu::Locale own(("und_" + code).c_str());
    own.addLikelySubtags(e);
    if (U_SUCCESS(e)) add(code, icu::Locale(own.getLanguage()));
  }
  for (const char* language : kLanguages)
    for (const std::string& code : codes) add(code, icu::Locale(language));
  return index;
}

}  // namespace

std::string find_country(std::string_view written) {
  static const std::map<std::string, std::string> index = make_index();
  const std::string key = match_key(written);
  if (key.empty()) return "";
  const auto it = index.find(key);
  return it == index.end() ? "" : it->second;
}

bool is_country_line(std::string_view stored_line) {
  // Most second lines ("Apt 3", "c/o Smith") hold a digit or a small letter: no need
  // to look them up.
  bool letters = false;
  for (const char c : stored_line) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return false;
    letters = letters || (c >= 'A' && c <= 'Z');
  }
  return letters && !find_country(platform::cp437::to_utf8(stored_line)).empty();
}

std::string country_line(std::string_view code, std::string_view language) {
  const std::string c(code), l(language.empty() ? "en" : language);
  icu::Locale in(l.c_str());
  icu::UnicodeString name;
  if (c == "HK" || c == "MO" || c == "PS") {
    // "Hong Kong SAR China": the short name, which is the place's own.
    UDisplayContext length[] = {UDISPCTX_LENGTH_SHORT};
    std::unique_ptr<icu::LocaleDisplayNames> names(icu::LocaleDisplayNames::createInstance(in, length, 1));
    if (names) names->regionDisplayName(c.c_str(), name);
  } else {
    icu::Locale("", c.c_str()).getDisplayCountry(in, name);
  }
  // "Myanmar (Burma)": the name without what the parentheses add.
  if (const int32_t open = name.indexOf(u" ("); open > 0) name.truncate(open);
  name.toUpper(in);
  return utf8(name);
}

std::string in_capitals(std::string_view text, std::string_view language) {
  const std::string l(language.empty() ? "en" : language);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toUpper(icu::Locale(l.c_str()));
  return utf8(u);
}

LocaleParts locale_parts(std::string_view locale_name) {
  LocaleParts p;
  std::string_view n = locale_name.substr(0, locale_name.find_first_of(".@"));
  const size_t bar = n.find('_');
  p.language = std::string(n.substr(0, bar));
  if (p.language == "C" || p.language == "POSIX") p.language.clear();
  if (bar != std::string_view::npos) p.country = std::string(n.substr(bar + 1));
  if (p.country.size() != 2) p.country.clear();
  return p;
}

}  // namespace tagset::schema
