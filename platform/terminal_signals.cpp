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
struct sigaction g_old_handled[sizeof(kHandled) / sizeof(int)];

// Every other signal whose default action ends the process: the faults, and those that
// only arrive from outside (kill -QUIT, a stray alarm or a pipe that is not the printer's;
// the printer holds SIGPIPE back around its own writes). Real-time signals join them at
// install time. SIGKILL and SIGSTOP cannot be caught.
constexpr int kEnding[] = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGQUIT, SIGTRAP, SIGSYS,
                           SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM,
#ifdef SIGSTKFLT
                           SIGSTKFLT,
#endif
#ifdef SIGPWR
                           SIGPWR,
#endif
                           SIGPROF, SIGIO};
struct sigaction g_old_ending[NSIG];
bool g_ending_installed[NSIG];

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

void on_ending(int sig) {
  // Nothing may interrupt the restore (a SIGPIPE from writing it to a closed pipe, say).
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  emergency_restore();
  // SA_RESETHAND has put the default action back: the signal raised again is delivered as
  // soon as it is unblocked and ends the process as it would have ended without us, so the
  // exit status (and a core dump, where one is due) stays what it was.
  raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

template <class Each>
void for_each_ending(Each each) {
  for (int sig : kEnding) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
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

  // Only where the default action is in force: a signal the parent ignores stays ignored
  // (nohup, a shell's trap), and a handler someone else installed (a sanitizer's) stays.
  struct sigaction ending {};
  ending.sa_handler = on_ending;
  sigemptyset(&ending.sa_mask);
  ending.sa_flags = SA_RESETHAND;
  for_each_ending([&](int sig) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    g_ending_installed[sig] = old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO);
    if (g_ending_installed[sig]) sigaction(sig, &ending, &g_old_ending[sig]);
  });
}

void uninstall() {
  if (!g_installed.exchange(false)) return;
  for (size_t i = 0; i < sizeof(kHandled) / sizeof(int); ++i) {
    struct sigaction current {};
    sigaction(kHandled[i], nullptr, &current);
    // Someone who installed a handler after us keeps it.
    if (current.sa_handler == on_signal) sigaction(kHandled[i], &g_old_handled[i], nullptr);
  }
  for_each_ending([](int sig) {
    if (!g_ending_installed[sig]) return;
    g_ending_installed[sig] = false;
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler == on_ending) sigaction(sig, &g_old_ending[sig], nullptr);
  });
  g_fd = -1;
}

}  // namespace tagset::platform::terminal_signals
