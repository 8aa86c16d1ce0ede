// AppFixture: the whole program run headless. Each test gets a fresh temporary
// folder as the current folder, an in-memory terminal with a script of keys, a
// manual clock, the real POSIX file system and an in-memory printer.
//
//   TEST_F(AppFixture, QuitFromTheStartScreen) {
//     term.push_key(keys::kCtrlEsc);
//     EXPECT_EQ(run(), 0);
//   }
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/mem_terminal.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/printer_mem.h"

namespace tagset {
class Program;
}

namespace tagset::app::testing {

namespace keys = platform::keys;

// Builds the program, lets `adjust` change it (a procedure replaced, another start-up:
// the standard one installs the screen hooks) and runs it on `p` to its end with
// `args` (without the program name). Returns the exit code.
int run_whole_program(platform::Platform p, const std::vector<std::string>& args = {},
                      const std::function<void(Program&)>& adjust = {});

// Inside a run: shares the three data files, creating those that are missing.
void share_or_create_files();

class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;

  // Runs the program with `args` (without the program name) to its end; returns the exit code.
  int run(const std::vector<std::string>& args = {});

  // The folder the program ran in, and a path inside it.
  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  bool exists(const std::string& name) const;
  // Removes the data and key files (between cases run one after the other).
  void remove_files();
  std::vector<uint8_t> file_bytes(const std::string& name) const;

  // Script shorthands.
  void type(std::string_view text) { term.push_text(text); }
  void key(uint16_t code) { term.push_key(code); }
  void keys_(std::initializer_list<uint16_t> codes) { term.push_keys(codes); }
  // At this point of the script, checks that `text` stands at row/col on the screen,
  // or anywhere on it.
  void expect_text(int row, int col, std::string text);
  void expect_on_screen(const std::string& text);
  // At this point of the script: the bottom row holds `text`, centred, as the note
  // that tells the user what was done (where a print went).
  void expect_note(const std::string& text);
  // Where `text` stands on the screen (row, col; 0, 0 none).
  static std::pair<int, int> find(const platform::MemTerminal& t, const std::string& text);
  // Runs `check` when the script reaches this point.
  void at_this_point(std::function<void(platform::MemTerminal&)> check) { term.push_hook(std::move(check)); }

  // From the start screen to the main menu (START PROGRAM).
  void start_program();

  platform::ManualClock clock{platform::DateTime{2026, 12, 22, 10, 30, 0, 0}};
  platform::MemTerminal term{&clock};
  platform::PosixFileSystem files;
  platform::MemPrinter printer{&clock};

 private:
  std::string folder_;
  std::string previous_cwd_;
};

}  // namespace tagset::app::testing
