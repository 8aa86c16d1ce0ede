// Change stamps: the date and time of a data file's last change, which only move on.
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace tagset::files {

struct Stamp {
  uint32_t time = 0;  // hundredths since midnight + 1
  uint32_t date = 0;  // days since 28 December 1800
};

// The day number and time value of a clock reading.
Stamp stamp_of(const platform::DateTime& t);
// The stamp for a change made at `now` after `stored`: never equal to or before it,
// so that every other station sees each change.
Stamp next_stamp(Stamp stored, const platform::DateTime& now);

}  // namespace tagset::files
