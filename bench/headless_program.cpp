/*
 * Runs the whole program inside the calling process with a key script in place of a keyboard, and
 * reads the process's memory from /proc. The script is loaded into an in-memory terminal before
 * the program starts; as the program asks for keys, the wrapper around it records the elapsed
 * seconds and passes the screen text to the caller's callback. run_headless keeps the clock, file
 * system, printer and terminal on its stack, so they live until the program has returned.
 */
#include "bench/headless_program.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/assemble_program.h"
#include "app/printer_setup.h"
#include "app/station_printer.h"
#include "core/program.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/mem_terminal.h"
#include "platform/posix_files.h"
#include "platform/printer_std.h"
#include "screen/install.h"

namespace tagset::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The scripted terminal, timed: notes when the program first waits for each key.
class TimedTerminal final : public platform::Terminal {
 public:
  // Keeps a reference to `run` and the bare `waited` pointer, so both must outlive the terminal.
  // The clock starts here, before the program is built, so the first time includes its start-up.
  TimedTerminal(const HeadlessRun& run, std::vector<double>* waited)
      : run_(run), waited_(waited), start_(Clock::now()) {
    // Each key is typed only once the program waits for one: a key check while it
    // works finds nothing.
    for (uint16_t k : run.keys) {
      mem_.push_idle(1);
      mem_.push_key(k);
    }
    // Without a pipe both ends stay -1: poll ignores a negative descriptor and the destructor
    // skips it, so the run still works.
    if (pipe(idle_) != 0) idle_[0] = idle_[1] = -1;
  }
  ~TimedTerminal() override {
    for (int fd : idle_)
      if (fd >= 0) ::close(fd);
  }

  void present(const platform::Screen& screen) override { mem_.present(screen); }
  // An empty pipe stands for the keyboard: looking costs what looking at a terminal costs.
  bool key_waiting() override {
    // Nothing is written to the pipe and the timeout is 0, so this returns at once. Its result is
    // dropped; the answer comes from the script.
    pollfd p{idle_[0], POLLIN, 0};
    ::poll(&p, 1, 0);
    return mem_.key_waiting();
  }
  platform::KeyWait read_key(int timeout_ms, uint16_t* code) override {
    const size_t next = delivered_;
    // noted_ runs one ahead once a wait is recorded, so repeated calls for the same key, after a
    // timeout or idle turn, add nothing. A script of two keys records waits 0, 1 and 2, the last
    // when it is used up. The time is taken before on_wait runs, so a slow callback delays later
    // figures, not this one.
    if (next == noted_) {
      if (waited_) waited_->push_back(std::chrono::duration<double>(Clock::now() - start_).count());
      if (run_.on_wait) {
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += mem_.row_text(row);
        run_.on_wait(next, screen);
      }
      ++noted_;
    }
    const platform::KeyWait got = mem_.read_key(timeout_ms, code);
    if (got == platform::KeyWait::kKey) ++delivered_;
    return got;
  }
  void bell() override {}
  void restore() override {}

 private:
  const HeadlessRun& run_;
  std::vector<double>* waited_;
  Clock::time_point start_;
  platform::MemTerminal mem_;
  size_t noted_ = 0, delivered_ = 0;
  int idle_[2] = {-1, -1};
};

}  // namespace

int run_headless(const HeadlessRun& run, std::vector<double>* waited) {
  platform::SystemClock clock;
  platform::PosixFileSystem files;
  platform::StandardPrinter raw(run.printer_file);
  std::optional<app::StationPrinter> station;
  if (run.station_printer) station.emplace(app::settings_in_force());
  // Points into `station` when that is filled, otherwise at `raw`.
  platform::Printer* printer = station ? static_cast<platform::Printer*>(&*station) : &raw;
  TimedTerminal terminal(run, waited);
  Program program;
  app::build_program(program);
  program.on_start = [] { screen::install_screen_hooks(); };
  const char* argv[] = {"tagset"};
  RunOptions options;
  options.install_signals = false;
  return run_program(platform::Platform{&clock, &terminal, &files, printer}, 1, argv, program, options);
}

// Reads lines such as "VmRSS: 5120 kB" as a name and a number. If the status cannot be read it
// returns 0 and leaves both outputs as they were.
long resident_kib(long* peak_kib, long* anon_kib) {
  std::ifstream in("/proc/self/status");
  std::string line;
  long rss = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    long value = 0;
    fields >> name >> value;
    if (name == "VmRSS:") rss = value;
    if (name == "VmHWM:" && peak_kib) *peak_kib = value;
    if (name == "RssAnon:" && anon_kib) *anon_kib = value;
  }
  return rss;
}

}  // namespace tagset::bench
