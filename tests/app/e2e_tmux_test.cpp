// End to end: build/tagset in a real terminal (tmux, 80 x 25) in a temporary folder,
// with TRLPRN naming a file there, driven by keys sent to the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

  // Starts the program in the folder; its exit code lands in exit.txt.
  void start() {
    const std::string run = "cd " + shell_quoted(folder_.string()) + " && TRLPRN=" +
                            shell_quoted(printer_file().string()) + " " + shell_quoted(program_.string()) +
                            "; echo $? > exit.txt";
    ASSERT_EQ(shell(tmux("-f /dev/null new-session -d -x 80 -y 25 -s e2e " + shell_quoted(run))), 0);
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
  send("End Enter");  // QUIT PROGRAM
  EXPECT_EQ(exit_code(), 0) << screen();
  const std::string printed = read_file(printer_file());
  size_t labels = 0;
  for (size_t at = printed.find("Ann Reader"); at != std::string::npos; at = printed.find("Ann Reader", at + 1))
    ++labels;
  EXPECT_EQ(labels, 2u) << printed;
  EXPECT_NE(printed.find("Dayton, OH 45402"), std::string::npos);
}

}  // namespace
}  // namespace tagset::app::testing
