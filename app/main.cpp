// The program entry: the real platform (system clock, terminal, POSIX files, the
// printer PRINTER SETUP chose, as TRLPRN and the other variables change it), the
// application's procedure table, and the run.
#include "app/assemble_program.h"
#include "app/printer_setup.h"
#include "app/program_arguments.h"
#include "app/station_printer.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/posix_files.h"
#include "platform/terminal_posix.h"
#include "platform/version.h"
#include "screen/help.h"
#include "screen/install.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  using namespace tagset;
  // The command line is answered before anything is opened or created.
  const app::StartRequest request = app::read_start_request(argc, argv);
  switch (request.start) {
    case app::Start::kHelp:
      std::fwrite(app::usage_text().data(), 1, app::usage_text().size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Start::kVersion:
      std::printf("tagset %.*s\n", static_cast<int>(platform::program_version().size()),
                  platform::program_version().data());
      return std::fflush(stdout) == 0 ? 0 : 1;
    case app::Start::kWrong:
      std::fprintf(stderr, "tagset: %s\n%.*s", request.problem.c_str(), static_cast<int>(app::usage_text().size()),
                   app::usage_text().data());
      return app::kExitWrongCommandLine;
    case app::Start::kRun:
      break;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr, "tagset: a full-screen program: standard input and output must be a terminal\n");
    return app::kExitNotATerminal;
  }

  platform::SystemClock clock;
  platform::PosixTerminal terminal;
  platform::PosixFileSystem files;
  // The printer this user's PRINTER SETUP chose, with the environment's variables over it.
  app::StationPrinter station_printer(app::settings_in_force());
  app::use_settings_applier([&station_printer](const print::StationSettings& s) { station_printer.use(s); });

  // The help file is also looked for beside the program and where it is installed
  // beside the program (../share/tagset).
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<size_t>(n));
    dir.resize(dir.find_last_of('/'));
    screen::add_help_folder(dir);
    screen::add_help_folder(dir + "/" TAGSET_HELP_FROM_PROGRAM);
  }

  Program program;
  app::build_program(program);
  // The terminal is taken over only once the command line has been accepted.
  program.on_start = [&terminal] {
    if (!terminal.start()) {
      const std::string text = "tagset: " + terminal.refusal() + "\n";
      [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, text.data(), text.size());
      end_program(1);
    }
    rt().add_exit_step([&terminal] { terminal.restore(); });
    screen::install_screen_hooks();
  };
  return run_program(platform::Platform{&clock, &terminal, &files, &station_printer}, argc, argv, program);
}
