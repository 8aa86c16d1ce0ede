// Start-up, in order: options file, exit steps, command line, runtime state, then
// the main module. The machine steps of a PC (DOS version, video adapter, interrupt
// vectors) come down to fixed answers here: DOS 3.30, video mode 3, no multitasker,
// no parent-program block.
#include "core/startup.h"

#include <unistd.h>

#include <new>

#include "core/calls.h"
#include "core/command_line.h"
#include "core/errors.h"
#include "core/open_files.h"
#include "core/options.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "platform/signals.h"

namespace tagset {

namespace {

void write_stdout(const RunOptions& options, std::string_view text) {
  if (options.write_stdout) return options.write_stdout(text);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
}

// Closes what the layers above left open (they close their own files first: their
// exit steps are registered later and so run earlier).
void close_leftover_files() {
  Runtime& r = rt();
  const std::vector<OpenFile> left = open_file_table();
  for (const auto& f : left) {
    if (r.platform().files != nullptr && f.handle >= 0) r.platform().files->close(f.handle);
    unregister_open_file(f.handle);
  }
}

[[noreturn]] void start(int argc, const char* const* argv, Program& program, const RunOptions& options) {
  Runtime& r = rt();
  platform::break_flag() = false;
  platform::termination_request() = 0;
  load_options();
  const bool signals = options.install_signals;
  r.add_exit_step([signals] {
    close_leftover_files();
    if (signals) platform::restore_break_signals();
  });
  r.dos_version = 0x031E;
  if (signals) platform::install_break_signals();

  const CommandLine line = parse_command_line(command_tail(argc, argv));
  if (line.too_many) {
    write_stdout(options, kTooManyArguments);
    end_program(kExitFailure);
  }

  // From here on the screen may be used: the terminal is put back at the end.
  r.add_exit_step([] {
    platform::Platform& p = rt().platform();
    if (p.terminal != nullptr) p.terminal->restore();
  });
  r.settings = settings_from(line);
  r.error = kErrNone;
  r.last_dos_error = 0;
  r.extended_error = 0;
  r.dump_directory.clear();
  attach_program(program);
  if (program.on_start) program.on_start();
  run_main_procedure();
}

// Memory ran out even for the fatal error's report (or in an exit step): the exit
// steps still pending run (a step that runs out as well is passed over), so that the
// terminal is given back, and the program ends with the code a fatal error has.
int end_without_memory(Runtime& r) {
  r.error = kErrInsufficientMemory;
  for (;;) {
    try {
      r.run_exit_steps();
      break;
    } catch (const std::bad_alloc&) {
    } catch (const ProgramEnd&) {
      break;
    }
  }
  constexpr const char kSaid[] = "INSUFFICIENT MEMORY\n";
  if (::write(STDERR_FILENO, kSaid, sizeof kSaid - 1) < 0) {
  }
  return kExitFailure;
}

}  // namespace

int run_program(platform::Platform platform, int argc, const char* const* argv, Program& program,
                RunOptions options) {
  Runtime r(platform);
  RuntimeScope scope(r);
  try {
    try {
      start(argc, argv, program, options);
    } catch (const std::bad_alloc&) {
      fatal_error("", kErrInsufficientMemory);
    }
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const std::bad_alloc&) {
    return end_without_memory(r);
  }
}

}  // namespace tagset
