// The beeper: a tone of `frequency` Hz for `hundredths` of a second. On a
// terminal a tone is the bell; the time is always taken.
#pragma once

namespace tagset {

inline constexpr int kErrorToneFrequency = 150;
inline constexpr int kErrorToneHundredths = 16;

// With sound on (switch B) and a frequency of 100 Hz or more the bell rings; with
// sound off the screen flashes for the time instead. Below 100 Hz it only waits.
void beep(int frequency = kErrorToneFrequency, int hundredths = kErrorToneHundredths);

}  // namespace tagset
