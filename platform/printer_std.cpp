#include "platform/printer_std.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/dos_error.h"

extern char** environ;

namespace tagset::platform {

namespace {

constexpr const char* kDefaultFile = "PRINTER.OUT";

// Writes with SIGPIPE held back, so that a command that stops reading gives
// EPIPE (or a short count) here instead of ending the program.
ssize_t write_quietly(int fd, const uint8_t* data, size_t length) {
  sigset_t pipe_set, old_set, pending;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE);
  ssize_t n;
  do {
    n = ::write(fd, data, length);
  } while (n < 0 && errno == EINTR);
  const int err = errno;
  sigpending(&pending);
  if (!was_pending && sigismember(&pending, SIGPIPE)) {
    const timespec zero{0, 0};
    sigtimedwait(&pipe_set, nullptr, &zero);  // drop the SIGPIPE this write raised
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  errno = err;
  return n;
}

}  // namespace

StandardPrinter::StandardPrinter(std::optional<std::string> setting) {
  if (!setting) {
    target_ = kDefaultFile;
  } else if (!setting->empty() && (*setting)[0] == '|') {
    command_ = true;
    target_ = setting->substr(1);
  } else {
    target_ = *setting;
  }
}

StandardPrinter::~StandardPrinter() { stop_job(); }

std::optional<std::string> StandardPrinter::setting_from_environment() {
  const char* v = std::getenv("TRLPRN");
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

bool StandardPrinter::start_job() {
  if (!command_) {
    // A missing device node is not made into a file.
    const int create = target_.rfind("/dev/", 0) == 0 ? 0 : O_CREAT;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | create, 0666);
    return fd_ >= 0;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  // The command's output would spoil the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const char* argv[] = {"sh", "-c", target_.c_str(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    return false;
  }
  child_ = pid;
  fd_ = pipe_fds[1];
  return true;
}

void StandardPrinter::stop_job() {
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && !command_) job_failed_ = true;
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(child_, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) job_failed_ = true;
    child_ = -1;
  }
}

PrinterStatus StandardPrinter::write(const uint8_t* data, size_t length) {
  if (job_failed_) {
    job_failed_ = false;
    return PrinterStatus{false, dos::kDeviceNotReady, 0};
  }
  if (length == 0) return PrinterStatus{};
  if (fd_ < 0 && !start_job()) return PrinterStatus{false, dos::kDeviceNotReady, 0};
  size_t done = 0;
  while (done < length) {
    const ssize_t n = write_quietly(fd_, data + done, length - done);
    if (n <= 0) {
      // The destination is gone for this job; a retry starts a new one.
      stop_job();
      job_failed_ = false;
      return PrinterStatus{false, dos::kDeviceNotReady, done};
    }
    done += static_cast<size_t>(n);
  }
  return PrinterStatus{};
}

void StandardPrinter::end_job() { stop_job(); }

}  // namespace tagset::platform
