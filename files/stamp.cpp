#include "files/stamp.h"

#include "platform/calendar.h"

namespace tagset::files {

Stamp stamp_of(const platform::DateTime& t) {
  Stamp s;
  s.date = static_cast<uint32_t>(platform::day_number(t.year, t.month, t.day));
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
