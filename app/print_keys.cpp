#include "app/print_keys.h"

#include "app/print_output.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "report/report.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

namespace {

// Looking at the keyboard costs a call to the system: a print loop looks no more
// often than this, and a Ctrl-Esc typed meanwhile is read at the next look.
constexpr uint64_t kKeyCheckMs = 5;

struct KeyCheck {
  bool done = false;
  uint64_t at = 0;
};

// True when the keyboard was looked at less than kKeyCheckMs ago.
bool looked_just_now() {
  KeyCheck& c = rt().layer<KeyCheck>();
  const uint64_t now = rt().platform().clock->monotonic_ms();
  if (c.done && now >= c.at && now - c.at < kKeyCheckMs) return true;
  c.done = true;
  c.at = now;
  return false;
}

}  // namespace

bool stop_requested() {
  if (looked_just_now()) return false;
  while (when(screen::key_waiting())) {
    screen::read_typed_key();
    if (when(screen::last_key() == keys::kCtrlEsc)) return true;
  }
  return false;
}

void stop_report_on_request(Operand report) {
  if (stop_requested()) {
    report::close_report(report);
    finish_print_job(/*stopped=*/true);
    return_from();
  }
}

}  // namespace tagset::app
