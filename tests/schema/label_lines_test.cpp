#include "schema/label_lines.h"

#include <gtest/gtest.h>

namespace tagset::schema {
namespace {

TEST(LabelLines, NameTurnsSurnameFirstAroundWithItsSuffixAndLeavesFirmsAlone) {
  struct Case {
    const char* stored;
    const char* printed;
  } cases[] = {
      {"Smith, John                   ", "John Smith"},
      {"Smith,John", "John Smith"},
      {"Acme Hardware", "Acme Hardware"},
      // A suffix after the second comma follows the surname.
      {"Doe, John, Jr.               ", "John Doe Jr."},
      {"Doe,John,III", "John Doe III"},
      {"Doe, Jane, MD, PhD", "Jane Doe MD, PhD"},
      // The part after the comma is a company form: the firm's name as it stands.
      {"ACME, Inc.                    ", "ACME, Inc."},
      {"Widgets, Ltd", "Widgets, Ltd"},
      {"Meyer Bau, GmbH", "Meyer Bau, GmbH"},
      {"Smith Barney, L.L.C.", "Smith Barney, L.L.C."},
      {"Brown, Smith & Co.", "Brown, Smith & Co."},
      {"ACME, Inc., Sales Dept.", "ACME, Inc., Sales Dept."},
      // Given names that merely contain such letters are a person's.
      {"Coe, Inca", "Inca Coe"},
      // Nothing after the comma: the surname alone, with no blank in front.
      {"Smith,", "Smith"},
  };
  for (const auto& c : cases) EXPECT_EQ(label_name(c.stored), c.printed) << c.stored;
}

TEST(LabelLines, CityLineLeavesOutEmptyPartsAndPrintsZipPlusFour) {
  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    size_t width;
    const char* line;
  } cases[] = {
      {"Springfield       ", "IL", "62701     ", 33, "Springfield, IL 62701"},
      // An 18-character city with a 10-character ZIP is 33 characters: in a
      // 30-character line the city gives way.
      {"Rancho Cucamongaaa", "CA", "91730-1234", 30, "Rancho Cucamong, CA 91730-1234"},
      {"Rancho Cucamongaaa", "CA", "91730-1234", 33, "Rancho Cucamongaaa, CA 91730-1234"},
      {"Berlin", "  ", "10115", 33, "Berlin 10115"},
      {"Springfield", "IL", "627019999 ", 33, "Springfield, IL 62701-9999"},
      {"Springfield", "IL", "", 33, "Springfield, IL"},
      {"", "IL", "62701", 33, "IL 62701"},
      {"Berlin", "", "", 33, "Berlin"},
      {"", "", "", 33, ""},
      // Only nine digits are a ZIP+4; other codes print as they stand.
      {"London", "", "SW1A 1AA", 33, "London SW1A 1AA"},
      {"Ottawa", "ON", "K1A 0B1", 33, "Ottawa, ON K1A 0B1"},
      // A city cut at a blank leaves no blank before the comma.
      {"Rancho Santa Marg", "CA", "926881234", 28, "Rancho Santa, CA 92688-1234"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(city_line(c.city, c.state, c.zip, c.width), c.line) << c.city << "|" << c.state << "|" << c.zip;
}

}  // namespace
}  // namespace tagset::schema
