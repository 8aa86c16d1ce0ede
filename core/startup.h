// The program entry: start-up, the main procedure through the procedure table,
// and the end. Called from main() as
//   return tagset::run_program(platform, argc, argv, program);
#pragma once
#include <functional>
#include <string_view>

#include "core/program.h"
#include "platform/platform.h"

namespace tagset {

struct RunOptions {
  // The real program installs the SIGINT, SIGTERM and SIGHUP handlers; tests need not.
  bool install_signals = true;
  // Where start-up messages go ("Too many arguments ..."); standard output when empty.
  std::function<void(std::string_view)> write_stdout;
};

// Runs the program to its end and returns the exit code: 0 for every ordinary end,
// 255 for too many command-line arguments, a termination signal or a fatal error.
int run_program(platform::Platform platform, int argc, const char* const* argv, Program& program,
                RunOptions options = {});

}  // namespace tagset
