/*
 * Turns clock readings into day and time numbers, and moves past the stored stamp even when the
 * clock stands still.
 */
#include "files/stamp.h"

namespace tagset::files {

namespace {
int64_t days_from_civil(int y, int m, int d) {
  // January and February count with the year before, which puts a leap day last in its year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
}  // namespace

Stamp stamp_of(const platform::DateTime& t) {
  Stamp s;
  s.date = static_cast<uint32_t>(days_from_civil(t.year, t.month, t.day) - days_from_civil(1800, 12, 28));
  // Midnight gives 1 and 23:59:59.99 gives 8640000.
  s.time = static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths + 1);
  return s;
}

Stamp next_stamp(Stamp stored, const platform::DateTime& now) {
  Stamp s = stamp_of(now);
  if (s.date > stored.date) return s;
  if (s.date == stored.date && s.time > stored.time) return s;
  // Same hundredth, or the clock went back: one past the stored stamp.
  return Stamp{stored.time + 1, stored.date};
}

}  // namespace tagset::files
