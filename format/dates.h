// Day numbers (days since 28 December 1800; valid 4 to 109211, 0 = no date) and
// time values (hundredths of a second since midnight plus one; valid 1 to 8640000).
#pragma once
#include <cstdint>

namespace tagset {

int32_t date_from_parts(int month, int day, int year);  // -1 when invalid; year < 100 gets 1900
bool date_to_parts(int32_t day_number, int* month, int* day, int* year);
bool date_valid(int32_t day_number);

int32_t time_from_parts(int hours, int minutes, int seconds, int hundredths);  // -1 when invalid
bool time_to_parts(int32_t time_value, int* hours, int* minutes, int* seconds, int* hundredths);
bool time_valid(int32_t time_value);

}  // namespace tagset
