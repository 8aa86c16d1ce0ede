#include "platform/child_task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tagset::platform {

namespace {

// What the child writes: frames of a kind byte, a length of 4 bytes (least
// significant first) and that many bytes.
constexpr char kOutput = 'O';
constexpr char kResult = 'R';
constexpr size_t kFrameHead = 5;
constexpr size_t kReadPiece = 64 * 1024;

uint64_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool send_frame(int fd, char kind, std::string_view bytes) {
  const auto n = static_cast<uint32_t>(bytes.size());
  const char head[kFrameHead] = {kind, static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                                 static_cast<char>(n >> 24)};
  return write_all(fd, head, sizeof head) && write_all(fd, bytes.data(), bytes.size());
}

// The child's side: it starts as the program stood, and ends with _exit, so that none
// of the program's exit steps (giving back the terminal, closing its files) runs in it.
[[noreturn]] void run_child(int out, pid_t parent, const ChildTask::Work& work) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);  // the program ended before the line above
  for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2 && null >= 0; ++fd) ::dup2(null, fd);
  int code = 0;
  try {
    const std::string result = work([out](std::string_view bytes) { return send_frame(out, kOutput, bytes); });
    code = send_frame(out, kResult, result) ? 0 : 1;
  } catch (...) {
    code = 2;
  }
  ::_exit(code);
}

}  // namespace

ChildTask::~ChildTask() { stop(); }

bool ChildTask::start(const Work& work) {
  stop();
  state_ = State::kIdle;
  result_.clear();
  failure_.clear();
  buffer_.clear();
  ended_ = false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    run_child(fds[1], parent, work);
  }
  ::close(fds[1]);
  child_ = pid;
  fd_ = fds[0];
  state_ = State::kRunning;
  return true;
}

bool ChildTask::read_some(const Output& take) {
  const size_t had = buffer_.size();
  buffer_.resize(had + kReadPiece);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + had, kReadPiece);
  } while (n < 0 && errno == EINTR);
  buffer_.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
  size_t at = 0;
  while (buffer_.size() - at >= kFrameHead) {
    const auto* h = reinterpret_cast<const unsigned char*>(buffer_.data() + at);
    const size_t length = h[1] | h[2] << 8 | h[3] << 16 | static_cast<size_t>(h[4]) << 24;
    if (buffer_.size() - at - kFrameHead < length) break;
    const std::string_view bytes(buffer_.data() + at + kFrameHead, length);
    at += kFrameHead + length;
    if (h[0] == kResult) {
      result_.assign(bytes);
      ended_ = true;
    } else if (!take(bytes)) {
      buffer_.clear();
      stop();
      failure_ = "had its output refused";
      return false;
    }
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  return n > 0;
}

void ChildTask::reap(bool wait) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(child_, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return;
  child_ = -1;
  if (ended_ && r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    state_ = State::kDone;
    return;
  }
  state_ = State::kFailed;
  if (r > 0 && WIFSIGNALED(status)) {
    failure_ = std::string("ended with signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  } else if (r > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    failure_ = "ended with status " + std::to_string(WEXITSTATUS(status));
  } else {
    failure_ = "ended without its result";
  }
}

ChildTask::State ChildTask::wait(int timeout_ms, const Output& take) {
  const uint64_t until = now_ms() + static_cast<uint64_t>(std::max(timeout_ms, 0));
  while (state_ == State::kRunning) {
    if (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      const uint64_t now = now_ms();
      const int r = ::poll(&p, 1, static_cast<int>(now >= until ? 0 : until - now));
      if (r > 0) {
        if (!read_some(take)) {
          if (state_ != State::kRunning) break;  // stopped: its output was refused
          ::close(fd_);
          fd_ = -1;
          reap(true);  // its output has ended: so has it, or it is about to
          break;
        }
        if (now_ms() >= until) break;
        continue;  // more may be there at once
      }
    } else {
      reap(false);
    }
    if (now_ms() >= until) break;
  }
  return state_;
}

void ChildTask::stop() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    state_ = State::kFailed;
    failure_ = "was stopped";
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tagset::platform
