#include "platform/out_of_memory.h"

#include <unistd.h>

#include <cstring>
#include <new>

namespace tagset::platform {

int run_guarding_memory(const char* tool, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Written without allocating: there may be nothing left.
    constexpr const char kSaid[] = ": out of memory\n";
    if (::write(STDERR_FILENO, tool, std::strlen(tool)) >= 0 && ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1) >= 0) {
    }
    return 1;
  }
}

}  // namespace tagset::platform
