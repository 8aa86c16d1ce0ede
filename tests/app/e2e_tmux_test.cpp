// End to end: build/tagset in a real terminal (tmux, 80 x 25 unless a test says) in a temporary folder,
// with TRLPRN naming a file there, driven by keys sent to the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/deadline.h"
#include "tests/tmux_client.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a shell command for at most 10 seconds; returns its exit status (-1 when it had to be
// ended) and, in `out`, what it printed.
int shell(const std::string& command, std::string* out = nullptr) {
  const deadline::CommandResult r = deadline::run_command(command, 10s);
  if (out) *out = r.out;
  return r.status;
}

using tagset::testing::shell_quoted;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EndToEnd : public ::testing::Test, protected tagset::testing::TmuxClient {
 protected:
  void SetUp() override {
    if (shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    program_ = fs::path(TAGSET_BUILD_DIR) / "tagset";
    if (!fs::exists(program_)) GTEST_SKIP() << "build/tagset is missing";
    std::string templ = (fs::temp_directory_path() / "tagset-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    use_socket("tagset-e2e-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    kill_server();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Starts the program in the folder in a terminal of `cols` x `rows`, with `environment`
  // ("TERM=dumb") beside TRLPRN and `redirect` after it; its exit code lands in exit.txt.
  void start(const std::string& environment = "", const std::string& redirect = "", int cols = 80, int rows = 25) {
    const std::string run = "cd " + shell_quoted(folder_.string()) + " && TRLPRN=" +
                            shell_quoted(printer_file().string()) + " " + environment + " " +
                            shell_quoted(program_.string()) + " " + redirect + "; echo $? > exit.txt";
    ASSERT_EQ(shell(tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
                         " -s e2e " + shell_quoted(run))),
              0);
  }
  void resize(int cols, int rows) {
    ASSERT_EQ(shell(tmux("resize-window -t e2e -x " + std::to_string(cols) + " -y " + std::to_string(rows))), 0);
  }
  // Line `n` (from 1) of what the terminal shows.
  std::string line(int n) const {
    std::istringstream all(screen());
    std::string l;
    for (int i = 0; i < n; ++i)
      if (!std::getline(all, l)) return "";
    return l;
  }
  // Waits for the program to end; its exit code, or -1.
  int exit_code(std::chrono::milliseconds limit = 5s) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      const std::string code = read_file(folder_ / "exit.txt");
      if (!code.empty()) return std::atoi(code.c_str());
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  fs::path printer_file() const { return folder_ / "printer.out"; }

  fs::path program_, folder_;
};

// A terminal that cannot show the screen is refused before anything is drawn or created.
TEST_F(EndToEnd, ATerminalWithoutCursorAddressingIsRefused) {
  for (const char* term : {"TERM=dumb", "TERM=no-such-terminal"}) {
    SCOPED_TRACE(term);
    fs::remove(folder_ / "exit.txt");
    start(term, "2> refused.txt");
    EXPECT_EQ(exit_code(), 1);
    const std::string said = read_file(folder_ / "refused.txt");
    EXPECT_EQ(said.rfind(std::string("tagset: The terminal type \"") + (term + 5) + "\" (TERM) ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "exit.txt" || name == "refused.txt") << name << " was created";
    }
  }
}

TEST_F(EndToEnd, FromTheStartScreenThroughHelpToAPrintedFormAndOut) {
  start();
  ASSERT_TRUE(wait_for("Select Choice")) << screen();
  EXPECT_TRUE(fs::exists(folder_ / "NAMES.DAT"));
  send("F1");  // the help file is found beside the program
  ASSERT_TRUE(wait_for("Welcome to TAGSET")) << screen();
  send("Escape");
  ASSERT_TRUE(wait_for("Welcome to TAGSET", false)) << screen();
  send("Enter");  // START PROGRAM
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  send("End BTab BTab Enter");  // PROGRAM INFORMATION
  ASSERT_TRUE(wait_for("RETURN TO MAIN MENU")) << screen();
  send("Down Enter");  // PRINT REGISTRATION FORM
  ASSERT_TRUE(wait_for("Printer Ready?")) << screen();
  send("Enter");
  ASSERT_TRUE(wait_for("Printer Ready?", false)) << screen();
  send("Escape");
  ASSERT_TRUE(wait_for("QUIT PROGRAM")) << screen();
  send("End Enter");  // QUIT PROGRAM
  EXPECT_EQ(exit_code(), 0) << screen();
  const std::string printed = read_file(printer_file());
  ASSERT_GE(printed.size(), 2u);
  EXPECT_NE(printed.find("Registration Form"), std::string::npos);
  EXPECT_EQ(printed.back(), '\r');
  EXPECT_EQ(printed[printed.size() - 2], '\f');
}

TEST_F(EndToEnd, OneTimeLabelsFromTheMainMenuReachThePrinterFile) {
  start();
  ASSERT_TRUE(wait_for("Select Choice")) << screen();
  send("Enter");
  ASSERT_TRUE(wait_for("TAGSET MAIN MENU")) << screen();
  send("Tab Tab Tab Enter");  // ONE TIME LABELS
  ASSERT_TRUE(wait_for("ONE TIME ENTRY FORM")) << screen();
  for (const char* line : {"Ann Reader", "12 Elm Street", "Dayton, OH 45402", "", ""}) {
    send_text(line);
    send("Enter");
  }
  ASSERT_TRUE(wait_for("Press (ENTER) To Proceed")) << screen();
  send("Enter");
  ASSERT_TRUE(wait_for("Select Number of Labels")) << screen();
  send_text("2");
  send("Enter");
  ASSERT_TRUE(wait_for("Align Printer")) << screen();
  send("Enter");
  ASSERT_TRUE(wait_for("ONE TIME ENTRY FORM", false)) << screen();
  ASSERT_TRUE(wait_for("QUIT PROGRAM")) << screen();
  ASSERT_TRUE(wait_for("2 LABELS PRINTED TO " + printer_file().string())) << screen();  // the bottom row, for a few seconds
  send("End Enter");  // QUIT PROGRAM
  EXPECT_EQ(exit_code(), 0) << screen();
  const std::string printed = read_file(printer_file());
  size_t labels = 0;
  for (size_t at = printed.find("Ann Reader"); at != std::string::npos; at = printed.find("Ann Reader", at + 1))
    ++labels;
  EXPECT_EQ(labels, 2u) << printed;
  EXPECT_NE(printed.find("Dayton, OH 45402"), std::string::npos);
}

// At 80 x 24 the start screen is shown without one of its blank rows, its frame whole;
// a terminal too small shows a message, wrapped to fit, drops the keys typed meanwhile,
// and Ctrl-C there ends the program.
TEST_F(EndToEnd, EightyByTwentyFourShowsTheWholeScreenASmallerTerminalAMessage) {
  start("LANG=C.UTF-8", "", 80, 24);
  ASSERT_TRUE(wait_for("Select Choice")) << screen();
  const std::string top = "\u2554" + [] {
    std::string s;
    for (int i = 0; i < 78; ++i) s += "\u2550";
    return s;
  }() + "\u2557";
  EXPECT_EQ(line(1), top) << screen();
  EXPECT_NE(line(4).find("TAGSET prints standard 1 x 3-1/2 inch"), std::string::npos) << screen();
  EXPECT_NE(line(20).find("START PROGRAM"), std::string::npos) << screen();
  EXPECT_EQ(line(24).substr(0, 3), "\u255a") << screen();

  resize(79, 24);
  ASSERT_TRUE(wait_for("at least 80 x 24 (it is 79 x 24)")) << screen();
  send("Escape x Enter");
  resize(80, 24);
  ASSERT_TRUE(wait_for("Select Choice")) << screen();
  EXPECT_EQ(screen().find("Program Stop"), std::string::npos);
  EXPECT_EQ(line(1), top) << "nothing typed meanwhile was acted on\n" << screen();

  resize(40, 10);
  ASSERT_TRUE(wait_for("(it is 40 x 10).")) << screen();
  EXPECT_EQ(line(1), "Please make this terminal at least 80 x") << screen();
  EXPECT_EQ(line(2), "24 (it is 40 x 10). Ctrl-C ends the") << screen();
  EXPECT_EQ(line(3), "program.") << screen();
  send("C-c");
  EXPECT_EQ(exit_code(), 128 + SIGINT) << screen();
}

}  // namespace
}  // namespace tagset::app::testing
