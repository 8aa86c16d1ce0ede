#include "tools/tagdata/session.h"

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "core/break_poll.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "files/file_view.h"
#include "files/lock_wait.h"
#include "files/statements.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "schema/share_or_repair.h"

namespace tagset::tagdata {

namespace {

constexpr auto kBusyRetryFor = std::chrono::seconds(5);

// A message of lines (CR LF or LF between them) for standard error, each line escaped:
// a path in it may come from anywhere.
std::string shown_lines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += platform::escaped(line) + "\n";
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The session's stream for messages and what a stop says, while a session runs.
struct StopState {
  Io* io = nullptr;
  std::string says;
  bool gave_up = false;  // a lock was waited for in vain: the closing waits no more
};
StopState& stop_state() {
  static StopState s;
  return s;
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void tell_stop(Io& io, int sig) {
  const std::string& says = stop_state().says;
  io.err << "tagdata: stopped by " << signal_name(sig) << (says.empty() ? "" : "; " + says) << "\n";
  io.err.flush();
}

[[noreturn]] void stop_by(int sig) {
  if (Io* io = stop_state().io) tell_stop(*io, sig);
  set_error(kErrNone);
  end_program(kExitBySignal + sig);
}

// The signal a stop was asked by, or 0.
int pending_stop() {
  if (const int sig = platform::termination_request().exchange(0)) return sig;
  return platform::break_flag().exchange(false) ? SIGINT : 0;
}

}  // namespace

void say_when_stopped(std::string text) { stop_state().says = std::move(text); }

bool stopped_by_signal(Io& io, int* exit_code) {
  const int sig = pending_stop();
  if (sig == 0) return false;
  tell_stop(io, sig);
  *exit_code = kExitBySignal + sig;
  return true;
}

uint16_t open_shared(Operand file, bool repair, bool records_only) {
  // Making or rebuilding files takes the folder's lock; an open needs none, since a
  // file made or rebuilt is held alone until it is whole.
  std::optional<FolderLock> lock;
  if (repair) lock.emplace();
  const auto until = std::chrono::steady_clock::now() + kBusyRetryFor;
  for (;;) {
    if (repair)
      schema::share_or_repair(file);
    else if (records_only)
      files::SHARE_RECORDS(file);
    else
      files::SHARE(file);
    const uint16_t e = error_code();
    if (e == kErrRebuildKeys) {
      files::CLOSE(file);  // the data file may be open without its keys: leave it closed
      set_error(e);
    }
    if ((e != kErrAccessDenied && e != kErrSharingViolation) || std::chrono::steady_clock::now() >= until) return e;
    poll_interrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void poll_interrupt() {
  if (const int sig = pending_stop()) stop_by(sig);
}

int run_with_files(Io& io, const std::function<int(const Files&)>& body) {
  platform::SystemClock clock;
  platform::PosixFileSystem posix;
  Program program;
  ProgramBuilder pb(program);
  Files files{};
  pb.module("TAGDATA.PRO");
  pb.procedure("TAGDATA", [&] {
    const int rc = body(files);
    if (rc != 0) end_program(rc);
  });
  AreaBuilder& g = pb.globals();
  files.names = schema::declare_names_file(g);
  files.ret = schema::declare_returns_file(g);
  files.cat = schema::declare_category_file(g);
  pb.build();
  program.on_start = [&io] {
    // No screen: the halt window's lines, notices and a stop go to standard error, each
    // line escaped (a path in it may come from anywhere).
    UiHooks& ui = rt().ui;
    ui.halt_message = [&io](std::string_view text) { io.err << "tagdata: " << shown_lines(text); };
    ui.file_notice = [&io](std::string_view text) { io.err << "tagdata: " << platform::escaped(text) << "\n"; };
    ui.wait_line = [&io](std::string_view text) {
      if (!text.empty()) io.err << "tagdata: " << platform::escaped(text) << "\n";
    };
    // Ctrl-C reaches the engine's waits as Ctrl-Break does a station's.
    ui.program_stop = [](std::string_view) { stop_by(SIGINT); };
    ui.terminated = [](int sig) { stop_by(sig); };
    ui.lock_timeout = [&io](std::string_view text) {
      if (!stop_state().gave_up) {
        stop_state().gave_up = true;
        io.err << "tagdata: " << platform::escaped(text) << " (--wait SECONDS waits longer)\n";
        files::set_lock_deadline_ms(1);
      }
      set_error(kErrNone);
      end_program(kExitAbandoned);
    };
    files::set_lock_deadline_ms(io.lock_wait == 0 ? 1 : io.lock_wait * 1000);
    // The whole file is read, often: from the file, so that its pages stay out of the
    // tool's resident memory.
    files::use_views(false);
  };
  const char* const argv[] = {"tagdata", nullptr};
  RunOptions options;
  options.install_signals = io.install_signals;
  options.write_stdout = [&io](std::string_view text) { io.err << text; };
  platform::Platform p{&clock, nullptr, io.files ? io.files : &posix, nullptr};
  stop_state() = StopState{&io, ""};
  const int rc = run_program(p, 1, argv, program, options);
  stop_state() = StopState{};
  io.out.flush();
  io.err.flush();
  return rc;
}

}  // namespace tagset::tagdata
