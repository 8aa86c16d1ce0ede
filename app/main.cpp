// The program entry: the real platform (system clock, terminal, POSIX files, the
// standard printer chosen by TRLPRN, as PDF when TRLFORMAT or a .pdf path asks for
// it), the application's procedure table, and the run.
#include "app/assemble_program.h"
#include "app/print_output.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/posix_files.h"
#include "platform/printer_std.h"
#include "platform/terminal_posix.h"
#include "screen/help.h"
#include "screen/install.h"

#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  using namespace tagset;
  platform::SystemClock clock;
  platform::PosixTerminal terminal;
  platform::PosixFileSystem files;
  platform::StandardPrinter printer(platform::StandardPrinter::setting_from_environment());
  platform::Printer* station_printer = app::station_printer(printer);

  // The help file is also looked for beside the program and in its ../share/tagset.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<size_t>(n));
    dir.resize(dir.find_last_of('/'));
    screen::add_help_folder(dir);
    screen::add_help_folder(dir + "/../share/tagset");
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
  return run_program(platform::Platform{&clock, &terminal, &files, station_printer}, argc, argv, program);
}
