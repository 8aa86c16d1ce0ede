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

#include "platform/dos_error.h"
#include "platform/folders.h"
#include "platform/open_no_follow.h"
#include "platform/quiet_write.h"
#include "platform/user_folders.h"

extern char** environ;

namespace tagset::platform {

namespace {

constexpr const char* kDefaultFile = "PRINTER.OUT";  // in the user's own data folder
constexpr int kSliceMs = 10;           // how often a running command is looked at
constexpr int kTermGraceMs = 500;      // a dropped command has this long to end on SIGTERM
constexpr int kEndWithPrinterMs = 5000;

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

std::optional<std::string> StandardPrinter::setting_from_environment() {
  const char* v = std::getenv("TRLPRN");
  if (v == nullptr) return std::nullopt;
  return std::string(v);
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

// --- commands ------------------------------------------------------------------------------

void StandardPrinter::start_command() {
  fed_ = 0;
  feed_failed_ = false;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return finish(false);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  // The command's output would spoil the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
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
  if (rc != 0) {
    ::close(pipe_fds[1]);
    return finish(false);
  }
  child_ = pid;
  fd_ = pipe_fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

// --- the job ---------------------------------------------------------------------------------

void StandardPrinter::hand_over() {
  status_ = JobStatus{JobState::kRunning, 0};
  if (command_) return start_command();
  if (!open_file()) finish(false);
}

bool StandardPrinter::feed(uint64_t until_ms) {
  while (fed_ < spool_.size()) {
    const std::string_view piece = spool_.read(fed_);
    if (piece.empty()) return false;  // the spool itself could not be read
    const ssize_t n = write_quietly(fd_, piece.data(), piece.size());
    if (n > 0) {
      fed_ += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;  // it takes more once it has printed some
    } else {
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
  if (spool_.spoiled()) {
    message_ = spool_.error();
    spool_.clear();
    return;
  }
  if (spool_.empty()) return;
  hand_over();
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
          finish(close_file());
        }
        if (status_.state != JobState::kRunning) break;
      } else if (!fed || fed_ == spool_.size()) {
        // The whole job is given (the command sees its end), or it stopped reading first.
        feed_failed_ = !fed;
        close_file();
      }
    }
    int wait_status = 0;
    if (command_ && reaped(child_, &wait_status)) {
      child_ = -1;
      if (fd_ >= 0) feed_failed_ = true;  // ended without reading all of it
      close_file();
      finish(!feed_failed_ && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
      break;
    }
    const uint64_t now = now_ms();
    if (now >= until) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, fd_ >= 0 ? 1 : 0, static_cast<int>(std::min<uint64_t>(until - now, kSliceMs)));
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
  status_ = JobStatus{};
  if (!job_open_) spool_.clear();
}

std::string StandardPrinter::take_message() {
  std::string m;
  m.swap(message_);
  return m;
}

}  // namespace tagset::platform
