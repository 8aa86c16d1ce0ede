#include "schema/find_text.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(FindText, AnywhereInAnyFieldAndAmongThePhonesDigits) {
  const PersonText p{"Smith, John                   ", "12 Elm St", "Apt 3", "Springfield", "IL", "62701-1234"};
  const int64_t phone = 2175550142;
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"smith", true},     {"12 ELM", true},  {"apt 3", true},         {"springf", true},  {"IL", true},
      {"62701", true},     {"701-12", true},  {"555-0142", true},      {"(217) 555", true}, {"0142", true},
      {"  elm  ", true},   {"Elm Street", false}, {"62702", false},    {"555-0143", false}, {"", false},
      {"   ", false},      {"x555", false},
  };
  for (const Case& c : cases) EXPECT_EQ(person_has_text(p, phone, c.text), c.found) << '"' << c.text << '"';
  EXPECT_FALSE(person_has_text({"Adams, Ann", "Main St", "", "Dayton", "OH", ""}, 0, "0")) << "no phone, no digits";
}

}  // namespace
}  // namespace tagset::schema
