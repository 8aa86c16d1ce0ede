#include "core/break_poll.h"

#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "format/blanks.h"
#include "platform/platform.h"

namespace tagset {

namespace {
constexpr size_t kStopMessageWidth = 46;
constexpr size_t kNoQuotesFrom = 252;
}  // namespace

void abort_by_break() {
  set_error(kErrControlBreak);
  end_program(0);
}

void poll_break() {
  if (const int signal_number = platform::termination_request().exchange(0); signal_number != 0) {
    if (rt().ui.terminated) rt().ui.terminated(signal_number);
    end_program(exit_code_of_signal(signal_number));
  }
  if (!platform::break_flag().exchange(false)) return;
  if (rt().in_fatal_error) return;  // the Program Halt window is up: it runs to its end
  if (rt().stop_screen_active) abort_by_break();
  show_stop_screen("Ctrl-Break");
}

void poll_break_while_waiting() {
  if (platform::Terminal* t = rt().platform().terminal) t->key_waiting();
  poll_break();
}

void show_stop_screen(std::string_view text) {
  Runtime& r = rt();
  if (r.settings.stop_screen_suppressed) return;
  const std::string message = trim_blanks(text.substr(0, kStopMessageWidth));
  if (!r.ui.program_stop) return;
  r.release_before_waiting(false);
  platform::break_flag().store(false);
  struct Active {
    Runtime& r;
    bool before;
    ~Active() { r.stop_screen_active = before; }
  } active{r, r.stop_screen_active};
  r.stop_screen_active = true;
  r.ui.program_stop(message);
}

void stop_statement(Operand message) {
  if (message == kOmitted) return show_stop_screen("NO REASON GIVEN");
  const bool constant = !is_intermediate(message) && rt().descriptor(message)[0] == kStringConst;
  std::string text = get_text(message);
  if (!constant && text.size() < kNoQuotesFrom) text = "'" + text + "'";
  show_stop_screen(text);
}

}  // namespace tagset
