#include "platform/calendar.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/clock.h"

namespace tagset::platform {
namespace {

TEST(Calendar, DayNumbersOfKnownDates) {
  struct Case {
    int year, month, day;
    int64_t number;
  } cases[] = {
      {1800, 12, 28, 0},      {1800, 12, 29, 1},      {1801, 1, 1, 4},        {1900, 2, 28, 36221},
      {1900, 3, 1, 36222},    {2000, 2, 29, 72746},   {2000, 3, 1, 72747},    {1970, 1, 1, 61730},
      {2099, 12, 31, 109211}, {2100, 3, 1, 109271},   {1800, 12, 27, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_number(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
    const CivilDate d = date_of_day_number(c.number);
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.year * 10000 + c.month * 100 + c.day) << c.number;
  }
}

TEST(Calendar, EveryDayFollowsTheDayBefore) {
  CivilDate before = date_of_day_number(-1);
  for (int64_t n = 0; n <= 120000; ++n) {
    const CivilDate d = date_of_day_number(n);
    ASSERT_EQ(day_number(d.year, d.month, d.day), n);
    const bool next_day = d.year == before.year && d.month == before.month && d.day == before.day + 1;
    const bool next_month = d.year == before.year && d.month == before.month + 1 && d.day == 1;
    const bool next_year = d.year == before.year + 1 && d.month == 1 && d.day == 1 && before.month == 12;
    ASSERT_TRUE(next_day || next_month || next_year) << n;
    before = d;
  }
}

TEST(Calendar, ManualClockRunsOverMidnightIntoALeapDayAndTheNewYear) {
  ManualClock clock(DateTime{2024, 2, 28, 23, 59, 59, 99});
  clock.advance_ms(10);
  DateTime t = clock.now();
  EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths}),
            (std::array{2024, 2, 29, 0, 0, 0, 0}));
  clock.set(DateTime{2023, 12, 31, 23, 0, 0, 0});
  clock.advance_ms(3600000 + 1234);
  t = clock.now();
  EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths}),
            (std::array{2024, 1, 1, 0, 0, 1, 23}));
}

}  // namespace
}  // namespace tagset::platform
