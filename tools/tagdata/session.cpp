#include "tools/tagdata/session.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/break_poll.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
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

}  // namespace

uint16_t open_shared(Operand file, bool repair) {
  FolderLock lock;
  const auto until = std::chrono::steady_clock::now() + kBusyRetryFor;
  for (;;) {
    if (repair)
      schema::share_or_repair(file);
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
  if (platform::termination_request().load() != 0 || platform::break_flag().exchange(false)) {
    set_error(kErrNone);
    end_program(kExitAbandoned);
  }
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
    // No screen: the halt window's lines and a stop go to standard error.
    rt().ui.halt_message = [&io](std::string_view text) { io.err << "tagdata: " << shown_lines(text); };
    rt().ui.file_notice = [&io](std::string_view text) { io.err << "tagdata: " << platform::escaped(text) << "\n"; };
    rt().ui.program_stop = [&io](std::string_view text) {
      io.err << "tagdata: stopped: " << platform::escaped(text) << "\n";
      end_program(kExitAbandoned);
    };
  };
  const char* const argv[] = {"tagdata", nullptr};
  RunOptions options;
  options.install_signals = io.install_signals;
  options.write_stdout = [&io](std::string_view text) { io.err << text; };
  platform::Platform p{&clock, nullptr, io.files ? io.files : &posix, nullptr};
  const int rc = run_program(p, 1, argv, program, options);
  io.out.flush();
  io.err.flush();
  return rc;
}

}  // namespace tagset::tagdata
