// The program entry: the real platform (system clock, terminal, POSIX files, the
// printer PRINTER SETUP chose, as TRLPRN and the other variables change it), the
// application's procedure table, and the run.
#include "app/assemble_program.h"
#include "app/printer_setup.h"
#include "app/station_printer.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/posix_files.h"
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
  // The printer this user's PRINTER SETUP chose, with the environment's variables over it.
  app::StationPrinter station_printer(app::settings_in_force());
  app::use_settings_applier([&station_printer](const print::StationSettings& s) { station_printer.use(s); });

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
    terminal.start();
    rt().add_exit_step([&terminal] { terminal.restore(); });
    screen::install_screen_hooks();
  };
  return run_program(platform::Platform{&clock, &terminal, &files, &station_printer}, argc, argv, program);
}
