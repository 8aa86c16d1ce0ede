// The program entry: the real platform (system clock, terminal, POSIX files, the
// standard printer chosen by TRLPRN), the application's procedure table, and the run.
#include "app/program.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/posix_files.h"
#include "platform/printer_std.h"
#include "platform/terminal_posix.h"
#include "screen/install.h"

int main(int argc, char** argv) {
  using namespace tagset;
  platform::SystemClock clock;
  platform::PosixTerminal terminal;
  platform::PosixFileSystem files;
  platform::StandardPrinter printer(platform::StandardPrinter::setting_from_environment());

  Program program;
  app::build_program(program);
  // The terminal is taken over only once the command line has been accepted.
  program.on_start = [&terminal] {
    terminal.start();
    rt().add_exit_step([&terminal] { terminal.restore(); });
    screen::install_screen_hooks();
  };
  return run_program(platform::Platform{&clock, &terminal, &files, &printer}, argc, argv, program);
}
