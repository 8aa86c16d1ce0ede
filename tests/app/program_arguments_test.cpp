// tagset's command line before the program starts, and the three programs as processes:
// --help, --version, a wrong argument, standard input that is not a terminal; none of them
// creates a file.
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/deadline.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using tagset::testing::shell_quoted;

// Puts the program name in front as argv[0], so a case lists just what the user types and an empty
// case gives a count of 1. The array carries no closing null pointer, so the count is its one
// bound.
StartRequest read(std::vector<const char*> args) {
  args.insert(args.begin(), "tagset");
  return read_start_request(static_cast<int>(args.size()), args.data());
}

TEST(ProgramArguments, TheFirstOptionDecidesThenTheSwitchesAreChecked) {
  struct Case {
    std::vector<const char*> args;
    Start start;
    const char* problem;
  };
  // The first option in order wins over what stands around it: V=abc before --help still gives
  // help, and --frobnicate after --version changes nothing, while --frobnicate before --help is
  // wrong. Without an option the switches themselves are checked, so V=abc alone fails.
  const Case cases[] = {
      {{}, Start::kRun, ""},
      {{"V=5", "B=N", "/SC"}, Start::kRun, ""},
      {{"-h"}, Start::kHelp, ""},
      {{"V=abc", "--help"}, Start::kHelp, ""},
      {{"--version", "--frobnicate"}, Start::kVersion, ""},
      {{"--frobnicate", "--help"}, Start::kWrong, "unknown option --frobnicate"},
      {{"-"}, Start::kWrong, "unknown option -"},
      {{"V=abc"}, Start::kWrong, "V=abc: the screen-blanking delay is a whole number of minutes (0 to 60)"},
      {{"B=5"}, Start::kWrong, "B=5: the bell switch takes Y or N"},
      // Nineteen arguments are the start-up's to refuse, with its own message.
      {std::vector<const char*>(19, "x"), Start::kRun, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    const StartRequest r = read(c.args);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.problem, c.problem);
  }
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The programs run in an empty folder, standard output and standard error kept apart.
class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "tagset-args-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so folder_ is taken from templ after
    // the call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    fs::create_directory(folder_ / "empty");
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Run {
    int status;
    std::string out, err;
  };
  // args goes to the shell unquoted, so V=5 C=maybe becomes two arguments and < /dev/null a
  // redirection. The out and err files lie beside the empty folder, not in it, or
  // folder_is_empty() would see them; each run overwrites them.
  Run run(const std::string& program, const std::string& args) {
    const std::string command = "cd " + shell_quoted((folder_ / "empty").string()) + " && " +
                                shell_quoted((fs::path(TAGSET_BUILD_DIR) / program).string()) + " " + args + " >" +
                                shell_quoted((folder_ / "out").string()) + " 2>" +
                                shell_quoted((folder_ / "err").string());
    const deadline::CommandResult r = deadline::run_command(command);
    return {r.status, read_file(folder_ / "out"), read_file(folder_ / "err")};
  }
  // SetUp makes the folder once per test, so one call at the end covers the runs before it.
  bool folder_is_empty() const { return fs::is_empty(folder_ / "empty"); }

  fs::path folder_;
};

TEST_F(Programs, HelpAndVersionPrintAndCreateNothing) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Run r = run("tagset", option);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, usage_text());
    EXPECT_EQ(r.err, "");
  }
  for (const char* program : {"tagset", "tagdata", "tagprint"}) {
    SCOPED_TRACE(program);
    const Run r = run(program, "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(program) + " " TAGSET_PROJECT_VERSION "\n");
    const Run help = run(program, "--help");
    EXPECT_EQ(help.status, 0);
    // Searching from position 0 with rfind matches at the very start or not at all.
    EXPECT_EQ(help.out.rfind("usage: " + std::string(program), 0), 0u) << help.out;
    EXPECT_NE(help.out.find(std::string(program) + " -h | --help | --version"), std::string::npos);
  }
  EXPECT_TRUE(folder_is_empty());
}

TEST_F(Programs, AWrongArgumentIsNamedWithTheUsageAndStartsNothing) {
  struct Case {
    const char* args;
    const char* problem;
  };
  // In the last case V=5 passes, so the message has to name the second argument.
  const Case cases[] = {
      {"--frobnicate", "unknown option --frobnicate"},
      {"V=abc", "V=abc: the screen-blanking delay is a whole number of minutes (0 to 60)"},
      {"V=5 C=maybe", "C=maybe: the Program Stop screen switch takes Y or N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Run r = run("tagset", c.args);
    EXPECT_EQ(r.status, kExitWrongCommandLine);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tagset: " + std::string(c.problem) + "\n" + std::string(usage_text()));
  }
  EXPECT_TRUE(folder_is_empty());
}

TEST_F(Programs, TheFullScreenProgramNeedsATerminal) {
  // V=5 is valid, so the run gets past the argument check; run() sends standard output to a file,
  // so neither stream is a terminal.
  const Run r = run("tagset", "V=5 < /dev/null");
  EXPECT_EQ(r.status, kExitNotATerminal);
  EXPECT_EQ(r.err, "tagset: a full-screen program: standard input and output must be a terminal\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(folder_is_empty());
}

}  // namespace
}  // namespace tagset::app::testing
