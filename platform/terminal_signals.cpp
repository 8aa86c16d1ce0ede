#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace tagset::platform::terminal_signals {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_handed_back = 0;

// The emergency restore: prepared before the handlers are installed, read by them.
char g_reset[256];
size_t g_reset_len = 0;
int g_fd = -1;
struct termios g_termios;
bool g_have_termios = false;
std::atomic<bool> g_installed{false};

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_old_handled[sizeof(kHandled) / sizeof(int)];
struct sigaction g_old_fatal[sizeof(kFatal) / sizeof(int)];
bool g_fatal_installed[sizeof(kFatal) / sizeof(int)];

void emergency_restore() {
  if (g_fd < 0) return;
  size_t done = 0;
  while (done < g_reset_len) {
    const ssize_t n = ::write(g_fd, g_reset + done, g_reset_len - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (g_have_termios) tcsetattr(g_fd, TCSANOW, &g_termios);
}

void on_signal(int sig) {
  const int saved_errno = errno;
  switch (sig) {
    case SIGINT:
      break_flag() = true;
      break;
    case SIGTERM:
    case SIGHUP:
      if (termination_request() != 0) {
        emergency_restore();
        _exit(128 + sig);
      }
      termination_request() = sig;
      break;
    case SIGWINCH:
      g_resized = 1;
      break;
    case SIGCONT:
      g_continued = 1;
      break;
    case SIGTSTP: {
      // Stop as the default action would, with the terminal handed back first; once
      // continued, the handler is ours again and SIGCONT has asked for a redraw.
      emergency_restore();
      struct sigaction ours {}, dfl {};
      dfl.sa_handler = SIG_DFL;
      sigemptyset(&dfl.sa_mask);
      sigaction(SIGTSTP, &dfl, &ours);
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTSTP);
      sigprocmask(SIG_UNBLOCK, &set, nullptr);
      g_handed_back = 1;
      raise(SIGTSTP);
      sigaction(SIGTSTP, &ours, nullptr);
      g_continued = 1;
      break;
    }
    default:
      break;
  }
  wake();
  errno = saved_errno;
}

void on_fatal(int sig) {
  emergency_restore();
  // SA_RESETHAND has put the default action back: dying of the signal keeps the exit status.
  raise(sig);
}

bool make_pipe() {
  if (g_pipe[0] >= 0) return true;
  if (pipe(g_pipe) != 0) return false;
  for (int fd : g_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

int wake_fd() { return make_pipe() ? g_pipe[0] : -1; }

void wake() {
  if (g_pipe[1] < 0) return;
  const char b = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &b, 1);  // a full pipe is already awake
}

void drain() {
  if (g_pipe[0] < 0) return;
  char buf[64];
  while (::read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

bool take_resized() {
  const bool r = g_resized != 0;
  g_resized = 0;
  return r;
}

bool take_continued() {
  const bool r = g_continued != 0;
  g_continued = 0;
  return r;
}

bool take_handed_back() {
  const bool r = g_handed_back != 0;
  g_handed_back = 0;
  return r;
}

void install(int fd, const std::string& reset, const void* saved_termios) {
  make_pipe();
  g_reset_len = reset.size() < sizeof g_reset ? reset.size() : sizeof g_reset;
  std::memcpy(g_reset, reset.data(), g_reset_len);
  g_fd = fd;
  g_have_termios = saved_termios != nullptr;
  if (g_have_termios) g_termios = *static_cast<const struct termios*>(saved_termios);
  if (g_installed.exchange(true)) return;

  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < sizeof(kHandled) / sizeof(int); ++i) {
    // A break or a termination request ends blocking calls (a lock wait, say) so that the
    // runtime's poll runs; a resize or a continue leaves them going.
    const int sig = kHandled[i];
    sa.sa_flags = sig == SIGWINCH || sig == SIGCONT || sig == SIGTSTP ? SA_RESTART : 0;
    sigaction(sig, &sa, &g_old_handled[i]);
  }

  struct sigaction fatal {};
  fatal.sa_handler = on_fatal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < sizeof(kFatal) / sizeof(int); ++i) {
    struct sigaction old {};
    sigaction(kFatal[i], nullptr, &old);
    g_fatal_installed[i] = old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO);
    if (g_fatal_installed[i]) sigaction(kFatal[i], &fatal, &g_old_fatal[i]);
  }
}

void uninstall() {
  if (!g_installed.exchange(false)) return;
  for (size_t i = 0; i < sizeof(kHandled) / sizeof(int); ++i) {
    struct sigaction current {};
    sigaction(kHandled[i], nullptr, &current);
    // Someone who installed a handler after us keeps it.
    if (current.sa_handler == on_signal) sigaction(kHandled[i], &g_old_handled[i], nullptr);
  }
  for (size_t i = 0; i < sizeof(kFatal) / sizeof(int); ++i) {
    if (!g_fatal_installed[i]) continue;
    struct sigaction current {};
    sigaction(kFatal[i], nullptr, &current);
    if (current.sa_handler == on_fatal) sigaction(kFatal[i], &g_old_fatal[i], nullptr);
  }
  g_fd = -1;
}

}  // namespace tagset::platform::terminal_signals
