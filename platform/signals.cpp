#include "platform/signals.h"

#include <signal.h>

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

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];
bool g_installed = false;

extern "C" void on_break_signal(int sig) {
  if (sig == SIGINT)
    break_flag().store(true);
  else
    termination_request().store(sig);
}

}  // namespace

void install_break_signals() {
  if (g_installed) return;
  // Touch the atomics first so that no handler is the first to construct them.
  break_flag();
  termination_request();
  struct sigaction sa {};
  sa.sa_handler = on_break_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking wait ends and the poll runs
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
  g_installed = true;
}

void restore_break_signals() {
  if (!g_installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

}  // namespace tagset::platform
