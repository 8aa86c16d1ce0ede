#include "format/dates.h"

#include <gtest/gtest.h>

#include <array>

namespace tagset {
namespace {

struct DateCase {
  int month, day, year;
  int32_t day_number;
};

TEST(DayNumbers, KnownDatesBothWays) {
  const DateCase cases[] = {
      {1, 1, 1801, 4},        {12, 31, 1801, 368}, {2, 28, 1900, 36221}, {3, 1, 1900, 36222},
      {12, 31, 1900, 36527},  {1, 1, 1901, 36528}, {1, 15, 1990, 69049}, {2, 29, 2000, 72746},
      {12, 31, 2099, 109211}, {1, 15, 90, 69049},  // a two-digit year is in the 1900s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
    EXPECT_EQ(date_from_parts(c.month, c.day, c.year), c.day_number);
    int m = 0, d = 0, y = 0;
    ASSERT_TRUE(date_to_parts(c.day_number, &m, &d, &y));
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(y, c.year < 100 ? c.year + 1900 : c.year);
  }
}

TEST(DayNumbers, EveryValidDayRoundTripsAndFollowsTheLast) {
  int32_t previous = 3;
  for (int32_t n = 4; n <= 109211; ++n) {
    int m, d, y;
    ASSERT_TRUE(date_to_parts(n, &m, &d, &y)) << n;
    ASSERT_EQ(date_from_parts(m, d, y), n) << m << "/" << d << "/" << y;
    ASSERT_EQ(n, previous + 1);
    previous = n;
  }
}

TEST(DayNumbers, InvalidPartsAndNumbers) {
  const DateCase bad[] = {{2, 29, 1900, -1}, {2, 30, 1990, -1}, {13, 1, 1990, -1},  {0, 1, 1990, -1},
                          {4, 31, 1990, -1}, {1, 0, 1990, -1},  {12, 31, 1800, -1}, {1, 1, 2100, -1}};
  for (const auto& c : bad) EXPECT_EQ(date_from_parts(c.month, c.day, c.year), -1) << c.month << "/" << c.day;
  EXPECT_EQ(date_from_parts(2, 29, 1904), 37682);  // other years divisible by 4 are leap years
  int m, d, y;
  for (int32_t n : {0, 3, 109212, -5}) {
    EXPECT_FALSE(date_valid(n)) << n;
    EXPECT_FALSE(date_to_parts(n, &m, &d, &y)) << n;
  }
  EXPECT_TRUE(date_valid(4));
  EXPECT_TRUE(date_valid(109211));
}

TEST(TimeValues, PartsBothWaysAndLimits) {
  struct Case {
    int h, m, s, hs;
    int32_t value;
  } cases[] = {{0, 0, 0, 0, 1}, {23, 59, 59, 99, 8640000}, {13, 5, 0, 0, 4710001}, {12, 0, 0, 0, 4320001}};
  for (const auto& c : cases) {
    EXPECT_EQ(time_from_parts(c.h, c.m, c.s, c.hs), c.value);
    int h, m, s, hs;
    ASSERT_TRUE(time_to_parts(c.value, &h, &m, &s, &hs));
    EXPECT_EQ((std::array{h, m, s, hs}), (std::array{c.h, c.m, c.s, c.hs}));
  }
  EXPECT_EQ(time_from_parts(24, 0, 0, 0), -1);
  EXPECT_EQ(time_from_parts(0, 60, 0, 0), -1);
  EXPECT_EQ(time_from_parts(0, 0, 60, 0), -1);
  EXPECT_EQ(time_from_parts(-1, 0, 0, 0), -1);
  EXPECT_EQ(time_from_parts(0, 0, 0, 100), -1);  // would read as the next second
  int h, m, s, hs;
  for (int32_t t : {0, 8640001, -1}) {
    EXPECT_FALSE(time_valid(t));
    EXPECT_FALSE(time_to_parts(t, &h, &m, &s, &hs));
  }
}

}  // namespace
}  // namespace tagset
