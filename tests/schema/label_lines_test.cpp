#include "schema/label_lines.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(LabelLines, NameTurnsSurnameFirstAround) {
  struct Case {
    const char* stored;
    const char* printed;
  } cases[] = {
      {"Smith, John                   ", "John Smith"},
      {"Smith,John", "John Smith"},
      {"Acme Hardware", "Acme Hardware"},
      {"Smith, John, Jr.", "John, Jr. Smith"},
  };
  for (const auto& c : cases) EXPECT_EQ(label_name(c.stored), c.printed) << c.stored;
}

TEST(LabelLines, CityLineKeepsStateAndZipWhole) {
  EXPECT_EQ(city_line("Springfield       ", "IL", "62701     ", 33), "Springfield, IL 62701");
  // An 18-character city with a 10-character ZIP is 33 characters: in a 30-character line
  // the city gives way.
  EXPECT_EQ(city_line("Rancho Cucamongaaa", "CA", "91730-1234", 30), "Rancho Cucamong, CA 91730-1234");
  EXPECT_EQ(city_line("Rancho Cucamongaaa", "CA", "91730-1234", 33), "Rancho Cucamongaaa, CA 91730-1234");
}

}  // namespace
}  // namespace tagset::schema
