// End to end on a real terminal emulator: build/tagset_keycodes runs in a detached
// 80 x 25 tmux session, keys are typed with send-keys and the screen is read back.
// Skipped when tmux (or the tool) is not there.
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/deadline.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs a command (a tmux client: each returns at once) and gives what it printed; one that
// hangs is ended after 10 seconds.
std::string run(const std::string& command) { return deadline::run_command(command, 10s).out; }

class TmuxKeyCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(TAGSET_BUILD_DIR) + "/tagset_keycodes";
    if (access(tool_.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << tool_;
    if (run("tmux -V").rfind("tmux ", 0) != 0) GTEST_SKIP() << "no tmux";
    tmux_ = "tmux -L tagset-keycodes-" + std::to_string(getpid()) + " -f /dev/null ";
  }
  // Starts the tool in tmux with `environment` ("TERM=screen") beside the UTF-8 locale.
  // tmux answers no keyboard query; inside it modifyOtherKeys is asked for all the same,
  // and extended-keys "on" (what a user sets) has it pass Ctrl-Enter and the like on.
  void launch(const std::string& environment = "") {
    run(tmux_ + "start-server \\; set -s extended-keys on \\; set -s escape-time 10 \\; " +
        "new-session -d -x 80 -y 25 -s k 'env LANG=C.UTF-8 " + environment + " " + tool_ + "; sleep 30'");
    started_ = true;
    ASSERT_TRUE(wait_for("TAGSET key codes")) << screen();
  }
  void TearDown() override {
    if (started_) run(tmux_ + "kill-server");
  }
  std::string screen(bool colours = false) { return run(tmux_ + "capture-pane -p " + (colours ? "-e " : "") + "-t k"); }
  bool wait_for(const std::string& text) {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // The codes on the screen's key log, oldest first; once the tool has ended, the codes it
  // printed.
  std::vector<int> logged() {
    std::vector<int> codes;
    std::istringstream lines(screen());
    std::string line;
    for (int row = 1; std::getline(lines, line); ++row) {
      int code = 0;
      const size_t bar = line.find("║");
      const char* start = bar == std::string::npos ? line.c_str() : line.c_str() + bar + 3;
      if ((bar == std::string::npos || (row >= 6 && row <= 24)) && std::sscanf(start, "%d", &code) == 1) {
        codes.push_back(code);
      }
    }
    return codes;
  }
  // Types the keys one by one and checks the codes that the tool logs for them.
  void check(const std::vector<std::pair<const char*, int>>& keys) {
    const size_t before = logged().size();
    for (const auto& k : keys) run(tmux_ + "send-keys -t k " + k.first);
    std::vector<int> got;
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
      got = logged();
      if (got.size() >= before + keys.size() || (got.size() == 17 && before + keys.size() > 17)) break;
      std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(50ms);  // anything extra would show up now
    got = logged();
    ASSERT_GE(got.size(), keys.size()) << screen();
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(got[got.size() - keys.size() + i], keys[i].second) << keys[i].first << "\n" << screen();
    }
  }

  std::string tool_, tmux_;
  bool started_ = false;
};

// In a terminal of 8 colours (TERM=screen) the PC colours are the terminal's sixteen.
TEST_F(TmuxKeyCodes, BoxCharactersAndColoursShow) {
  launch("TERM=screen");
  const std::string plain = screen();
  EXPECT_EQ(plain.rfind("╔═══", 0), 0u) << plain;
  EXPECT_NE(plain.find("☼↑↓→←►◄▲▼ ░▒▓▄▀"), std::string::npos) << plain;
  const std::string coloured = screen(true);
  EXPECT_NE(coloured.find("\x1b[97m\x1b[44m╔"), std::string::npos);
  // The 16 PC colours in order, as ANSI colours: red and blue swapped, bright as 90-97.
  EXPECT_NE(coloured.find("\x1b[30m\x1b[40m██\x1b[34m██"), std::string::npos);
  EXPECT_NE(coloured.find("\x1b[94m██\x1b[92m██\x1b[96m██\x1b[91m██\x1b[95m██\x1b[93m██\x1b[97m██"), std::string::npos);
}

// In one of 256 colours (tmux's own TERM) they are taken from the fixed 256-colour table.
TEST_F(TmuxKeyCodes, TwoHundredFiftySixColoursComeFromTheCube) {
  launch();
  const std::string coloured = screen(true);
  EXPECT_NE(coloured.find("\x1b[38;5;231m\x1b[48;5;19m╔"), std::string::npos) << coloured;  // white on blue
}

TEST_F(TmuxKeyCodes, KeysArriveWithTheirCodes) {
  launch();
  check({{"a", 97}, {"Up", 262}, {"C-Left", 285}, {"Home", 261}, {"End", 268}, {"PPage", 263}, {"NPage", 270},
         {"IC", 271}, {"DC", 272}, {"Tab", 259}, {"BTab", 276}, {"BSpace", 258}, {"Enter", 257}, {"Escape", 256}});
  check({{"F1", 2049}, {"F12", 2060}, {"S-F5", 3589}, {"C-F2", 2562}, {"M-F3", 3075}, {"M-a", 1089}, {"M-1", 1073},
         {"C-a", 577}, {"C-j", 280}, {"KPEnter", 257}});
  // Ctrl-Esc ends the tool, which then prints every key of the session.
  check({{"C-Enter", 280}, {"S-Enter", 274}, {"C-BSpace", 281}, {"C-Escape", 279}});
  for (auto end = std::chrono::steady_clock::now() + 5s;
       screen().find("TAGSET key codes") != std::string::npos && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  const std::vector<int> printed = logged();  // 28 lines, of which the pane shows the last ones
  ASSERT_GE(printed.size(), 20u) << screen();
  EXPECT_EQ(printed.back(), 279) << screen();
}

}  // namespace
