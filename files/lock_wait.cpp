#include "files/lock_wait.h"

#include <algorithm>

#include "core/break_poll.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/internal.h"

namespace tagset::files {

namespace {

// A wait this long is told on the bottom row (shorter ones happen all the time
// between stations and would only flicker).
constexpr uint64_t kTellAfterMs = 500;
// The longest pause between two tries: a lock given up is taken within it.
constexpr uint32_t kLongestPauseMs = 4;

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

// The bottom row's text while the wait lasts, put back when it ends.
class WaitLine {
 public:
  ~WaitLine() {
    if (told_ && rt().ui.wait_line && !rt().exit_steps_done()) rt().ui.wait_line("");
  }
  void tell(const std::string& text) {
    if (told_ || !rt().ui.wait_line) return;
    told_ = true;
    rt().ui.wait_line(text);
  }

 private:
  bool told_ = false;
};

[[noreturn]] void give_up(const std::string& path, Lock lock, uint32_t ms) {
  const uint32_t seconds = ms / 1000;
  const std::string after = seconds == 0 ? "at once" : "after " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  const std::string text = path + ": " + (lock == Lock::kHeader ? "its header lock (byte 0)" : "the folder's lock") +
                           " is held by another process; gave up " + after;
  if (rt().ui.lock_timeout) rt().ui.lock_timeout(text);
  raise_dos(path, platform::dos::kAccessDenied, -1);
}

}  // namespace

void set_lock_deadline_ms(uint32_t ms) { table().lock_deadline_ms = ms; }

bool held_elsewhere(platform::DosError e, platform::DosError extended) {
  return e == platform::dos::kAccessDenied && extended == platform::dos::kLockViolation;
}

platform::DosError wait_for_lock(const std::string& path, Lock lock, const std::function<platform::DosError()>& attempt) {
  platform::DosError e = attempt();
  if (e == 0 || !held_elsewhere(e, fs().extended_error())) return e;
  platform::Clock& clock = *rt().platform().clock;
  const uint64_t start = clock.monotonic_ms();
  const uint32_t tick = std::max<uint32_t>(1, table().hold_pause_ms);
  uint64_t polled = start;
  uint32_t pause = 1;
  WaitLine line;
  for (;;) {
    const uint64_t now = clock.monotonic_ms();
    const uint32_t deadline = table().lock_deadline_ms;
    if (deadline > 0 && now - start >= deadline) give_up(path, lock, deadline);
    if (now - start >= kTellAfterMs) {
      const std::string what = lock == Lock::kFolder ? "THE DATA FOLDER" : base_name(path);
      line.tell(what + " IS LOCKED BY ANOTHER STATION - WAITING" + (rt().ui.leave_requested ? " (CTRL-ESC LEAVES)" : ""));
    }
    if (now == start || now - polled >= tick) {
      polled = now;
      poll_break_while_waiting();
      if (rt().ui.leave_requested && rt().ui.leave_requested()) return_from();
    }
    clock.sleep_ms(pause);
    pause = std::min({pause * 2, kLongestPauseMs, tick});
    e = attempt();
    if (e == 0 || !held_elsewhere(e, fs().extended_error())) return e;
  }
}

}  // namespace tagset::files
