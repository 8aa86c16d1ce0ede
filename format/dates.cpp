/*
 * Converts calendar dates and clock times to single integers and back. Building a date adds up
 * whole years, whole months and the day; splitting one takes them off again with the same helpers.
 * Bad parts give -1, and a bad number gives false with the outputs left unwritten.
 */
#include "format/dates.h"

namespace tagset {
namespace {

// Day 1 is 29 December 1800, so 1 January 1801 is day 4.
constexpr int32_t kDaysBefore1801 = 3;
constexpr int32_t kLastDay = 109211;  // 31 December 2099
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Within 1801-2099 every fourth year is a leap year except 1900.
bool leap_year(int year) { return year % 4 == 0 && year != 1900; }

int days_in_month(int month, int year) { return kDaysInMonth[month - 1] + (month == 2 && leap_year(year)); }

// Days from 1 January 1801 to 1 January of `year`.
int32_t days_before_year(int year) {
  int y = year - 1801;
  int32_t leaps = (year - 1 - 1800) / 4;  // leap years from 1801 to year-1
  if (year > 1900) --leaps;               // 1900 is not one
  return 365 * y + leaps;
}

}  // namespace

int32_t date_from_parts(int month, int day, int year) {
  // Years 0 to 99 become 1900 to 1999; years 100 to 1800 fail the next check.
  if (year >= 0 && year < 100) year += 1900;
  if (year < 1801 || year > 2099 || month < 1 || month > 12) return -1;
  if (day < 1 || day > days_in_month(month, year)) return -1;
  int32_t n = days_before_year(year) + kDaysBeforeMonth[month - 1] + day;
  // The month table counts 28 days for February, so from March on a leap year needs one more.
  if (month > 2 && leap_year(year)) ++n;
  return n + kDaysBefore1801;
}

bool date_valid(int32_t day_number) { return day_number >= kDaysBefore1801 + 1 && day_number <= kLastDay; }

bool date_to_parts(int32_t day_number, int* month, int* day, int* year) {
  if (!date_valid(day_number)) return false;
  int32_t n = day_number - kDaysBefore1801 - 1;  // days since 1 January 1801
  // Dividing by 365 ignores leap days and can land a year too high: 31 December 1804 has n = 1460,
  // which gives 1805, and the loop steps back because 1805 starts at 1461.
  int y = 1801 + n / 365;
  while (days_before_year(y) > n) --y;
  n -= days_before_year(y);
  int m = 1;
  while (m < 12 && n >= days_in_month(m, y)) n -= days_in_month(m++, y);
  *month = m;
  *day = n + 1;
  *year = y;
  return true;
}

int32_t time_from_parts(int hours, int minutes, int seconds, int hundredths) {
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return -1;
  if (hundredths < 0 || hundredths > 99) return -1;
  // 23:59:59.99 gives 8639999 + 1 = 8640000, the upper limit in time_valid.
  return hours * 360000 + minutes * 6000 + seconds * 100 + hundredths + 1;
}

bool time_valid(int32_t time_value) { return time_value >= 1 && time_value <= 8640000; }

bool time_to_parts(int32_t time_value, int* hours, int* minutes, int* seconds, int* hundredths) {
  if (!time_valid(time_value)) return false;
  int32_t t = time_value - 1;
  *hours = t / 360000;
  *minutes = t % 360000 / 6000;
  *seconds = t % 6000 / 100;
  *hundredths = t % 100;
  return true;
}

}  // namespace tagset
