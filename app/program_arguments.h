// What tagset's command line asks for before anything starts: the program itself (with
// its switches V=n, B=N, S=N, C=Y ...), its usage, its version, or nothing at all
// because an argument is wrong. Nothing here touches the terminal or a file.
#pragma once
#include <string>
#include <string_view>

namespace tagset::app {

enum class Start {
  kRun,      // start the program
  kHelp,     // -h or --help: the usage on standard output, exit 0
  kVersion,  // --version: "tagset <version>", exit 0
  kWrong,    // `problem` and the usage on standard error, exit 2
};

struct StartRequest {
  Start start = Start::kRun;
  std::string problem;
};

// The first option (an argument starting with "-") decides; without one, the switches'
// values are checked. Too many arguments are left to the start-up, which says so.
StartRequest read_start_request(int argc, const char* const* argv);

// The text -h and --help print.
std::string_view usage_text();

// The exit statuses of the program, as the usage and the manual list them.
inline constexpr int kExitNotATerminal = 1;
inline constexpr int kExitWrongCommandLine = 2;

}  // namespace tagset::app
