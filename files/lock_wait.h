// Waiting for a lock that another process holds: a data file's header lock, a
// folder's lock. No call blocks in the system: a wait tries again at short intervals
// that grow to one clock tick, so that a lock given up is taken within moments.
// Between tries Ctrl-Break reaches the Program Stop screen and Ctrl-Esc leaves the
// screen, as at every other wait; once the wait has lasted a moment the bottom row
// says what it waits for; and a deadline, where one is set (the data tool's), ends it
// with a message naming the file and the lock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos_error.h"

namespace tagset::files {

// How long one wait for a lock may last before it gives up, in milliseconds; 0 (the
// program's) for as long as it takes.
void set_lock_deadline_ms(uint32_t ms);

enum class Lock : uint8_t {
  kHeader,  // byte 0 of a data file: `path` is the data file
  kFolder,  // the lock of a folder: `path` is the folder
};

// Tries `attempt` until it succeeds (0) or fails for another reason than a lock held
// elsewhere (that error is returned).
platform::DosError wait_for_lock(const std::string& path, Lock lock, const std::function<platform::DosError()>& attempt);

// True for the error of a lock that another process holds.
bool held_elsewhere(platform::DosError e, platform::DosError extended);

}  // namespace tagset::files
