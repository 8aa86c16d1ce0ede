#include "platform/printer_std.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/folders.h"
#include "platform/open_no_follow.h"
#include "platform/quiet_write.h"
#include "platform/user_folders.h"

extern char** environ;

namespace tagset::platform {

namespace {

constexpr const char* kDefaultFile = "PRINTER.OUT";  // in the user's own data folder
constexpr int kSliceMs = 10;           // how often a running job is looked at
constexpr int kTermGraceMs = 500;      // a dropped command has this long to end on SIGTERM
constexpr int kEndWithPrinterMs = 5000;
constexpr size_t kErrorTail = 1024;    // of a command's standard error, the end is kept

// The last line of `text` that holds something, its control characters made blanks.
std::string last_line(const std::string& text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return "";
  const size_t newline = text.find_last_of('\n', end);
  const size_t start = newline == std::string::npos ? 0 : newline + 1;
  std::string line = text.substr(start, end + 1 - start);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return line;
}

// Why a command ended as it did: its last line of standard error and its exit status.
std::string command_failure(const std::string& command, const std::string& errors, int wait_status, bool fed_whole) {
  std::string why = last_line(errors);
  std::string how;
  if (wait_status == -1) {
    how = "it could not be waited for";
  } else if (WIFSIGNALED(wait_status)) {
    how = std::string("ended by signal ") + std::to_string(WTERMSIG(wait_status)) + " (" + strsignal(WTERMSIG(wait_status)) + ")";
  } else if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0) {
    how = "exit status " + std::to_string(WEXITSTATUS(wait_status));
  } else if (!fed_whole) {
    how = "it stopped reading before the end of the job";
  }
  if (!fed_whole && how.rfind("it stopped", 0) != 0) how += ", before it read the whole job";
  return command + ": " + (why.empty() ? how : why + " (" + how + ")");
}

uint64_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

// Reaps `pid` if it has ended: true then, with its wait status in *status.
bool reaped(pid_t pid, int* status) {
  pid_t r;
  do {
    r = waitpid(pid, status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r < 0) *status = -1;  // not ours any more: taken as a failure
  return r != 0;
}

}  // namespace

StandardPrinter::StandardPrinter(std::optional<std::string> setting) {
  if (!setting) {
    own_file_ = true;
    const std::string folder = user_data_folder();
    if (!folder.empty()) target_ = folder + "/" + kDefaultFile;
  } else if (!setting->empty() && (*setting)[0] == '|') {
    command_ = true;
    target_ = setting->substr(1);
  } else {
    target_ = *setting;
  }
}

StandardPrinter::~StandardPrinter() {
  end_job();
  const uint64_t until = now_ms() + kEndWithPrinterMs;
  while (status_.state == JobState::kRunning && now_ms() < until) wait_job(50);
  drop_job();
  if (fd_ >= 0) ::close(fd_);
}

// --- files and devices ------------------------------------------------------------------

bool StandardPrinter::open_file() {
  if (own_file_) {
    // The program's own file: its folder is made (private) when missing, and the name
    // is never followed to somewhere else.
    if (target_.empty() || !make_private_folders_for(target_)) return false;
    fd_ = open_no_follow(target_, O_WRONLY | O_APPEND | O_CREAT).fd;
    return fd_ >= 0;
  }
  // A missing device node is not made into a file. A device is fed as it takes the
  // bytes, so that waiting for it never stops the program from reading the keyboard.
  const bool device = target_.rfind("/dev/", 0) == 0;
  fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (device ? O_NONBLOCK : O_CREAT), 0666);
  return fd_ >= 0;
}

bool StandardPrinter::close_file() {
  if (fd_ < 0) return true;
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

void StandardPrinter::fail_because(const std::string& what, int error_number) {
  reason_ = what + ": " + std::strerror(error_number);
}

// --- commands ------------------------------------------------------------------------------

void StandardPrinter::start_command() {
  fed_ = 0;
  feed_failed_ = false;
  error_tail_.clear();
  int pipe_fds[2], error_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    fail_because("cannot start " + target_, errno);
    return finish(false);
  }
  if (pipe2(error_fds, O_CLOEXEC) != 0) {
    fail_because("cannot start " + target_, errno);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return finish(false);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  // The command's output would spoil the screen; its errors are kept to be shown.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, error_fds[1], 2);
  // Its own process group, so that it can be ended with everything it started; the
  // signals start out as a shell expects them.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"sh", "-c", target_.c_str(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  ::close(error_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    ::close(error_fds[0]);
    fail_because("cannot start /bin/sh for " + target_, rc);
    return finish(false);
  }
  child_ = pid;
  fd_ = pipe_fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  errors_fd_ = error_fds[0];
  fcntl(errors_fd_, F_SETFL, fcntl(errors_fd_, F_GETFL) | O_NONBLOCK);
}

void StandardPrinter::read_errors() {
  if (errors_fd_ < 0) return;
  char chunk[512];
  for (;;) {
    const ssize_t n = ::read(errors_fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    error_tail_.append(chunk, static_cast<size_t>(n));
    if (error_tail_.size() > 2 * kErrorTail) error_tail_.erase(0, error_tail_.size() - kErrorTail);
  }
}

// --- the job ---------------------------------------------------------------------------------

void StandardPrinter::hand_over() {
  status_ = JobStatus{JobState::kRunning, 0};
  if (command_) return start_command();
  if (!open_file()) {
    fail_because(target_, errno);
    finish(false);
  }
}

bool StandardPrinter::feed(uint64_t until_ms) {
  while (fed_ < spool_.size()) {
    const std::string_view piece = spool_.read(fed_);
    if (piece.empty()) {
      reason_ = spool_.error();  // the spool itself could not be read
      return false;
    }
    const ssize_t n = write_quietly(fd_, piece.data(), piece.size());
    if (n > 0) {
      fed_ += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;  // it takes more once it has printed some
    } else {
      if (!command_) fail_because(target_, n < 0 ? errno : ENOSPC);
      return false;
    }
    if (now_ms() >= until_ms) return true;
  }
  return true;
}

void StandardPrinter::finish(bool ok) {
  status_ = ok ? JobStatus{} : JobStatus{JobState::kFailed, dos::kDeviceNotReady};
  if (ok) spool_.clear();  // printed: the memory and the file go back
}

void StandardPrinter::begin_job() {
  while (status_.state == JobState::kRunning) wait_job(100);
  status_ = JobStatus{};
  reason_.clear();
  spool_.clear();
  fed_ = 0;
  job_open_ = true;
}

PrinterStatus StandardPrinter::write(const uint8_t* data, size_t length) {
  if (!job_open_) begin_job();
  // A job the spool cannot keep is told of once, when it ends: nothing of it is sent.
  spool_.append(data, length);
  return PrinterStatus{};
}

void StandardPrinter::end_job() {
  if (!job_open_) return;
  job_open_ = false;
  if (spool_.ended(&message_)) hand_over();
}

JobStatus StandardPrinter::wait_job(int timeout_ms) {
  const uint64_t until = now_ms() + static_cast<uint64_t>(std::max(timeout_ms, 0));
  while (status_.state == JobState::kRunning) {
    if (fd_ >= 0) {
      const bool fed = feed(until);
      if (!command_) {
        if (!fed) {
          close_file();
          finish(false);
        } else if (fed_ == spool_.size()) {
          const bool closed = close_file();
          if (!closed) fail_because(target_, errno);
          finish(closed);
        }
        if (status_.state != JobState::kRunning) break;
      } else if (!fed || fed_ == spool_.size()) {
        // The whole job is given (the command sees its end), or it stopped reading first.
        feed_failed_ = !fed;
        close_file();
      }
    }
    read_errors();
    int wait_status = 0;
    if (command_ && reaped(child_, &wait_status)) {
      child_ = -1;
      if (fd_ >= 0) feed_failed_ = true;  // ended without reading all of it
      close_file();
      read_errors();
      if (errors_fd_ >= 0) ::close(errors_fd_);
      errors_fd_ = -1;
      const bool ok = !feed_failed_ && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
      if (!ok) reason_ = command_failure(target_, error_tail_, wait_status, !feed_failed_);
      finish(ok);
      break;
    }
    const uint64_t now = now_ms();
    if (now >= until) break;
    pollfd p[2] = {{fd_, POLLOUT, 0}, {errors_fd_, POLLIN, 0}};
    pollfd* first = fd_ >= 0 ? &p[0] : &p[1];
    const nfds_t count = static_cast<nfds_t>((fd_ >= 0 ? 1 : 0) + (errors_fd_ >= 0 ? 1 : 0));
    ::poll(first, count, static_cast<int>(std::min<uint64_t>(until - now, kSliceMs)));
  }
  return status_;
}

void StandardPrinter::retry_job() {
  if (status_.state != JobState::kFailed) return;
  hand_over();
}

void StandardPrinter::drop_job() {
  if (status_.state == JobState::kRunning && child_ > 0) {
    close_file();
    ::kill(-child_, SIGTERM);
    ::kill(-child_, SIGCONT);  // a stopped command acts on SIGTERM only once it runs
    int wait_status = 0;
    const uint64_t until = now_ms() + kTermGraceMs;
    bool gone = reaped(child_, &wait_status);
    while (!gone && now_ms() < until) {
      ::poll(nullptr, 0, kSliceMs);
      gone = reaped(child_, &wait_status);
    }
    if (!gone) {
      ::kill(-child_, SIGKILL);
      const uint64_t last = now_ms() + kTermGraceMs;
      while (!reaped(child_, &wait_status) && now_ms() < last) ::poll(nullptr, 0, kSliceMs);
    }
    child_ = -1;
  }
  close_file();
  if (errors_fd_ >= 0) ::close(errors_fd_);
  errors_fd_ = -1;
  status_ = JobStatus{};
  if (!job_open_) spool_.clear();
}

std::string StandardPrinter::take_message() {
  std::string m;
  m.swap(message_);
  return m;
}

}  // namespace tagset::platform
