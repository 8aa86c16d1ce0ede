// The day numbers that files keep (days since 28 December 1800, on the Gregorian
// calendar throughout) for a date, and the date of a day number.
#pragma once
#include <cstdint>

namespace tagset::platform {

struct CivilDate {
  int year = 1970, month = 1, day = 1;
};

// 29 December 1800 is day 1; a day before 28 December 1800 has a negative number.
int64_t day_number(int year, int month, int day);
CivilDate date_of_day_number(int64_t day_number);

}  // namespace tagset::platform
