// Lengths as templates write them and offsets as users type them.
#include "print/length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagset::print {
namespace {

TEST(Length, TemplateLengthsInEveryUnit) {
  const struct {
    const char* text;
    std::optional<double> points;
  } cases[] = {
      {"2.625in", 189.0}, {"181.4", 181.4}, {"0 pt", 0.0},  {"25.4mm", 72.0}, {"2.54cm", 72.0},
      {"1pc", 12.0},      {" 9pt ", 9.0},   {"-1.5mm", -1.5 * 72 / 25.4},     {"", std::nullopt},
      {"in", std::nullopt}, {"3furlong", std::nullopt}, {"1.2.3mm", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = parse_length(c.text);
    ASSERT_EQ(got.has_value(), c.points.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(*got, *c.points, 1e-9) << c.text;
    }
  }
}

TEST(Length, OffsetsNeedTwoLengthsWithUnits) {
  const auto o = parse_offset("1.5mm -0.5mm");
  ASSERT_TRUE(o);
  EXPECT_NEAR(o->x, 1.5 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(o->y, -0.5 * 72 / 25.4, 1e-9);
  const auto mixed = parse_offset("  0.1in\t2pt ");
  ASSERT_TRUE(mixed);
  EXPECT_NEAR(mixed->x, 7.2, 1e-9);
  EXPECT_NEAR(mixed->y, 2, 1e-9);
  ASSERT_TRUE(parse_offset("0 0"));
  for (const char* bad : {"1.5mm", "1.5 2", "1mm 2mm 3mm", "left up", "1mm,2mm", ""})
    EXPECT_FALSE(parse_offset(bad)) << bad;
}

}  // namespace
}  // namespace tagset::print
