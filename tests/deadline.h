// Waits with a deadline, for tests that start processes or read from pipes and
// pseudo-terminals: every wait gives up after a bounded time, ends what it started, and
// leaves the caller what it saw, so that a stuck test fails with its name and its output
// instead of holding up the whole run.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace deadline {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a loaded two-core machine running the sanitizer build, short enough
// that a stuck wait ends well inside the per-test limit.
inline constexpr milliseconds kLimit = 30s;

inline int ms_left(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Polls `done` until it holds or `limit` has passed; true when it held.
template <class Done>
bool wait_until(Done done, milliseconds limit = kLimit, milliseconds step = 5ms) {
  const auto end = Clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(step);
  }
}

// fork() for a test child: the child is killed when the test process dies, so that
// nothing is left behind by a test that was stopped from outside.
inline pid_t fork_child() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
  }
  return pid;
}

// Waits for `pid` as waitpid(pid, status, options) would (options may hold WUNTRACED),
// for at most `limit`. When the time is up the child is killed and reaped and false is
// returned; `status` then says how it ended (killed).
inline bool wait_child(pid_t pid, int* status, milliseconds limit = kLimit, int options = 0) {
  int st = 0;
  const auto end = Clock::now() + limit;
  // The end of a process can be waited for on a pidfd, which wakes at once; a stop (or a
  // kernel without pidfds) is looked for every few milliseconds.
  const int fd = options & WUNTRACED ? -1 : static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (auto step = 1ms;; step = std::min(step * 2, milliseconds(20))) {
    const pid_t r = waitpid(pid, &st, options | WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      if (fd >= 0) close(fd);
      if (status) *status = st;
      return r == pid;
    }
    if (Clock::now() >= end) break;
    if (fd >= 0) {
      struct pollfd p {fd, POLLIN, 0};
      poll(&p, 1, ms_left(end));
    } else {
      std::this_thread::sleep_for(step);
    }
  }
  if (fd >= 0) close(fd);
  kill(pid, SIGKILL);
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (status) *status = st;
  return false;
}

// A child the test has started: killed and reaped when it goes out of scope unless it
// was waited for, so that a failed assertion does not leave it running.
class Child {
 public:
  explicit Child(pid_t pid = -1) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) wait_child(pid_, nullptr, 0ms);
  }
  pid_t pid() const { return pid_; }
  // As wait_child(); the child is done with afterwards unless it only stopped.
  bool wait(int* status, milliseconds limit = kLimit, int options = 0) {
    int st = 0;
    const bool ok = wait_child(pid_, &st, limit, options);
    if (!ok || !WIFSTOPPED(st)) pid_ = -1;
    if (status) *status = st;
    return ok;
  }

 private:
  pid_t pid_;
};

// Reads what arrives on `fd` until `until` has been seen or `limit` has passed; with an
// empty `until`, until nothing more comes for `quiet`. Returns everything read.
inline std::string read_until(int fd, std::string_view until, milliseconds limit = kLimit,
                              milliseconds quiet = 50ms) {
  std::string got;
  const auto end = Clock::now() + limit;
  while (until.empty() || got.find(until) == std::string::npos) {
    const int left = ms_left(end);
    if (left == 0) break;
    struct pollfd p {fd, POLLIN, 0};
    const int r = poll(&p, 1, until.empty() ? std::min(left, static_cast<int>(quiet.count())) : left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (until.empty()) break;
      continue;
    }
    char buf[8192];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Reads exactly `n` bytes from `fd` within `limit`; false on a time-out or end of file.
inline bool read_exactly(int fd, void* data, size_t n, milliseconds limit = kLimit) {
  char* out = static_cast<char*>(data);
  const auto end = Clock::now() + limit;
  while (n > 0) {
    struct pollfd p {fd, POLLIN, 0};
    const int r = poll(&p, 1, ms_left(end));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t got = read(fd, out, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

struct CommandResult {
  int status = -1;         // the exit code, 128 + the signal that ended it, or -1 when it timed out
  bool timed_out = false;  // it was killed at the deadline (with everything in its process group)
  std::string out;         // what it wrote on standard output and standard error
};

// Runs `command` with /bin/sh -c, standard input from /dev/null, for at most `limit`.
inline CommandResult run_command(const std::string& command, milliseconds limit = kLimit) {
  CommandResult res;
  int out[2];
  if (pipe(out) != 0) return res;
  fflush(nullptr);
  const pid_t pid = fork_child();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return res;
  }
  if (pid == 0) {
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  close(out[1]);
  const auto end = Clock::now() + limit;
  int st = 0;
  bool ended = false;
  // Read until the output ends, or until the command has ended and nothing more is there
  // (something it left running may still hold the pipe open).
  for (bool open = true; open && Clock::now() < end;) {
    struct pollfd p {out[0], POLLIN, 0};
    const int r = poll(&p, 1, std::min(ms_left(end), 20));
    if (r < 0 && errno != EINTR) break;
    if (r > 0) {
      char buf[8192];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0) res.out.append(buf, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR)) open = false;
    } else if (r == 0 && ended) {
      open = false;
    }
    if (!ended && waitpid(pid, &st, WNOHANG) == pid) ended = true;
  }
  close(out[0]);
  if (!ended && !wait_child(pid, &st, milliseconds(ms_left(end)))) {
    kill(-pid, SIGKILL);
    res.timed_out = true;
    return res;
  }
  res.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return res;
}

}  // namespace deadline
