// Application key codes as the screen layer uses them: the platform's codes, and
// the few groupings field entry and help need.
#pragma once
#include <cstdint>

#include "platform/key_codes.h"

namespace tagset::keys {

using namespace platform::keys;

inline constexpr uint16_t kShiftF1 = shift_f_key(1);
inline constexpr uint16_t kCtrlQ = ctrl_key('Q');  // 593

// No key of the keyboard: what a key watch (set_key_watch) gives back to end a wait.
inline constexpr uint16_t kWatchKey = 0x0F00;

// F1..F12 in any of their plain, Shift, Ctrl and Alt forms.
inline constexpr bool is_function_key(uint16_t code) {
  const int n = code & 0xFF, family = code & 0xFF00;
  return n >= 1 && n <= 12 && (family == 0x0800 || family == 0x0E00 || family == 0x0A00 || family == 0x0C00);
}

}  // namespace tagset::keys
