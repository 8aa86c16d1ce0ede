#include "platform/platform.h"

namespace tagset::platform {

std::atomic<bool>& break_flag() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<int>& termination_request() {
  static std::atomic<int> signal_number{0};
  return signal_number;
}

}  // namespace tagset::platform
