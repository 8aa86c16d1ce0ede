// States, provinces and countries found from the ways people write them, and a
// country written for a label.
#include <gtest/gtest.h>

#include "schema/countries.h"
#include "schema/state_codes.h"

namespace tagset::schema {
namespace {

TEST(StateCodes, NamesAbbreviationsAndCodesGiveTheTwoLetterCode) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"New York", "NY", "US"},       {"illinois", "IL", "US"},          {"N.Y.", "NY", "US"},
      {"ny", "NY", "US"},             {"Calif.", "CA", "US"},            {"District of Columbia", "DC", "US"},
      {"Puerto Rico", "PR", "US"},    {"US-TX", "TX", "US"},             {"Qu\xC3\xA9" "bec", "QC", "CA"},
      {"Quebec", "QC", "CA"},         {"British Columbia", "BC", "CA"},  {"Colombie-Britannique", "BC", "CA"},
      {" Nova  Scotia ", "NS", "CA"}, {"Newfoundland and Labrador", "NL", "CA"},
  };
  for (const auto& [written, code, country] : cases) {
    const Region* r = find_region(written);
    ASSERT_NE(r, nullptr) << written;
    EXPECT_EQ(r->code, code) << written;
    EXPECT_EQ(r->country, country) << written;
  }
  for (const char* none : {"", "Bavaria", "Greater London", "NSW", "ZH", "New"}) EXPECT_EQ(find_region(none), nullptr) << none;
}

TEST(Countries, NamesInManyLanguagesAndCodesGiveTheCountry) {
  const std::pair<const char*, const char*> cases[] = {
      {"Germany", "DE"},      {"Deutschland", "DE"},   {"Allemagne", "DE"},   {"alemania", "DE"},
      {"DEU", "DE"},          {"de", "DE"},            {"U.S.A.", "US"},      {"United States", "US"},
      {"UK", "GB"},           {"Great Britain", "GB"}, {"Schweiz", "CH"},     {"Suisse", "CH"},
      {"Espa\xC3\xB1" "a", "ES"}, {"Espana", "ES"},   {"\xC3\x96sterreich", "AT"}, {"Holland", "NL"},
      {"Polska", "PL"},       {"\xD0\xA0\xD0\xBE\xD1\x81\xD1\x81\xD0\xB8\xD1\x8F", "RU"},
  };
  for (const auto& [written, code] : cases) EXPECT_EQ(find_country(written), code) << written;
  for (const char* none : {"", "Narnia", "Springfield"}) EXPECT_EQ(find_country(none), "") << none;
}

TEST(Countries, TheLineOfACountryIsItsNameInCapitalsInTheLanguageOfTheLetter) {
  EXPECT_EQ(country_line("CH", "en"), "SWITZERLAND");
  EXPECT_EQ(country_line("CH", "de"), "SCHWEIZ");
  EXPECT_EQ(country_line("AT", "de"), "\xC3\x96STERREICH");
  EXPECT_EQ(country_line("GB", ""), "UNITED KINGDOM");
  EXPECT_EQ(country_line("MM", "en"), "MYANMAR");
  EXPECT_EQ(country_line("HK", "en"), "HONG KONG");
}

TEST(Countries, ALocaleNameGivesItsCountryAndLanguage) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"de_CH.UTF-8", "CH", "de"}, {"en_US", "US", "en"}, {"fr_FR@euro", "FR", "fr"},
      {"C.UTF-8", "", ""},         {"POSIX", "", ""},     {"", "", ""},
  };
  for (const auto& [name, country, language] : cases) {
    const LocaleParts p = locale_parts(name);
    EXPECT_EQ(p.country, country) << name;
    EXPECT_EQ(p.language, language) << name;
  }
}

TEST(Countries, ALineInCapitalsThatNamesACountryIsACountryLine) {
  // Stored text is code page 437: 0x99 is the capital O with diaeresis.
  for (const char* yes : {"FRANCE", "SWITZERLAND", "  UNITED KINGDOM  ", "\x99STERREICH", "USA"})
    EXPECT_TRUE(is_country_line(yes)) << yes;
  for (const char* no : {"", "   ", "France", "Apt 3", "PO BOX 12", "SUITE B", "C/O SMITH", "12 ELM ST", "FRANCE 2"})
    EXPECT_FALSE(is_country_line(no)) << no;
}

}  // namespace
}  // namespace tagset::schema
