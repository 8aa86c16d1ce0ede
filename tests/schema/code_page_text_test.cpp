// Text from address books brought to the code page: what stays, what is written
// plainer, what cannot be written at all.
#include "schema/code_page_text.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "schema/match_key.h"

namespace tagset::schema {
namespace {

TEST(CodePageText, LettersTheCodePageHasStayAndTheOthersAreWrittenPlainer) {
  struct Case {
    const char* in;
    const char* out;  // UTF-8 of the code page text
    bool changed;
  } cases[] = {
      {"Smith, John", "Smith, John", false},
      {"M\xC3\xBCller, J\xC3\xBCrgen Stra\xC3\x9F" "e \xC3\xA9\xC3\xB1\xC3\x86\xC2\xA3", "M\xC3\xBCller, J\xC3\xBCrgen Stra\xC3\x9F" "e \xC3\xA9\xC3\xB1\xC3\x86\xC2\xA3", false},
      {"Mu\xCC\x88ller", "M\xC3\xBCller", false},                    // u + combining diaeresis is ü
      {"O\xE2\x80\x99" "Brien, Anne\xE2\x80\x93Marie", "O'Brien, Anne-Marie", true},
      {"\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x94 wait\xE2\x80\xA6", "\"Hi\" - wait...", true},
      {"Wa\xC5\x82\xC4\x99sa, \xC5\x81ukasz", "Walesa, Lukasz", true},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xC3\xB3" "dz", true},       // Łódź: ó is in the code page
      {"Dvo\xC5\x99\xC3\xA1k, Anton\xC3\xADn", "Dvor\xC3\xA1k, Anton\xC3\xADn", true},  // ř goes, á stays
      {"\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB8\xD0\xBD, \xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", "Shchukin, Zhanna", true},
      {"\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2", "Kyyiv", true},                        // Ukrainian
      {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1 \xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7",
       "Sofia Thessaloniki", true},                                                // Σ is in the code page, but not alone
      {"12\xC2\xA0Main\xE2\x80\x83St\xC2\xAD", "12 Main St", true},
  };
  for (const Case& c : cases) {
    const CodePageText t = to_code_page(c.in);
    EXPECT_FALSE(t.broken) << c.in;
    EXPECT_TRUE(t.missing.empty()) << c.in;
    EXPECT_EQ(platform::cp437::to_utf8(t.text), c.out) << c.in;
    EXPECT_EQ(t.changed, c.changed) << c.in;
  }
}

TEST(CodePageText, WhatCannotBeWrittenIsListedOnceAndBrokenTextIsTold) {
  CodePageText t = to_code_page("A\xE2\x98\x83 B\xE2\x98\x83 C\xF0\x9F\x98\x80");
  EXPECT_EQ(t.missing, (std::vector<char32_t>{0x2603, 0x1F600}));
  EXPECT_EQ(code_point_name(t.missing[1]), "U+1F600");
  t = to_code_page("two\r\nlines");
  EXPECT_TRUE(t.line_break);
  EXPECT_TRUE(to_code_page("K\xF6ln").broken);
  EXPECT_TRUE(to_code_page("cut \xE2\x80").broken);
}

TEST(MatchKey, CaseAccentsBlanksAndPunctuationDoNotCount) {
  const std::pair<const char*, const char*> cases[] = {
      {"Home Zip-Code", "homezipcode"},
      {"  ADDRESS 1 - Street ", "address1street"},
      {"Stra\xC3\x9F" "e privat", "strasseprivat"},
      {"C\xC3\xB3" "digo postal", "codigopostal"},
      {"Pays/R\xC3\xA9gion (domicile)", "paysregiondomicile"},
  };
  for (const auto& [in, key] : cases) EXPECT_EQ(match_key(in), key) << in;
}

}  // namespace
}  // namespace tagset::schema
