// Start-up of the program: the data files shared, created or repaired before the
// start screen, and the stop when a file cannot be shared.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "app_fixture.h"
#include "core/program.h"
#include "core/startup.h"
#include "platform/terminal.h"
#include "screen/install.h"

namespace tagset::app::testing {
namespace {

const std::vector<std::string> kDataFiles = {"NAMES.DAT",    "NAMES.K01",    "RET_ADDR.DAT", "RET_ADDR.K01",
                                             "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02"};

std::string row_text(const platform::Screen& s, int row) {
  std::string out;
  for (const platform::Cell& c : s.cells[row - 1]) out.push_back(static_cast<char>(c.ch));
  return out;
}

std::string centred80(const std::string& text) {
  const size_t before = (80 - text.size() + 1) / 2;
  return std::string(before, ' ') + text + std::string(80 - before - text.size(), ' ');
}

// Passes everything on to the scripted terminal and keeps row 25 of every screen
// presented, so that messages shown only while the files open can be checked.
struct BottomLineRecorder final : platform::Terminal {
  explicit BottomLineRecorder(platform::Terminal& to) : inner(to) {}
  void present(const platform::Screen& s) override {
    rows.push_back(row_text(s, 25));
    attrs.push_back(s.cells[24][39].attr);
    inner.present(s);
  }
  bool key_waiting() override { return inner.key_waiting(); }
  platform::KeyWait read_key(int timeout_ms, uint16_t* code) override { return inner.read_key(timeout_ms, code); }
  void bell() override { inner.bell(); }
  void restore() override { inner.restore(); }
  platform::Terminal& inner;
  std::vector<std::string> rows;
  std::vector<uint8_t> attrs;
};

class StartFiles : public AppFixture {
 protected:
  // A first run in the empty folder leaves the three files behind.
  void make_files() {
    key(keys::kCtrlEsc);
    ASSERT_EQ(run(), 0);
  }
  // A run whose screens go through `recorder`.
  int run_recorded(BottomLineRecorder& recorder) {
    const char* argv[] = {"tagset"};
    Program program;
    build_program(program);
    program.on_start = [] { screen::install_screen_hooks(); };
    RunOptions options;
    options.install_signals = false;
    return run_program(platform::Platform{&clock, &recorder, &files, &printer}, 1, argv, program, options);
  }
};

TEST_F(StartFiles, FirstRunInAnEmptyFolderCreatesTheFilesAndShowsTheStartScreen) {
  expect_text(19, 34, "Select Choice");
  expect_text(21, 33, " START PROGRAM ");
  at_this_point([&](platform::MemTerminal& t) {
    for (const std::string& name : kDataFiles) EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(t.attr(1, 1), 0x20);
    EXPECT_EQ(t.attr(21, 33), 0x07) << "the bar starts on the first item";
    EXPECT_EQ(t.attr(22, 28), 0x70);
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(StartFiles, ADeletedKeyFileIsRebuiltWithTheMessageOnTheBottomLine) {
  make_files();
  std::filesystem::remove(path("NAMES.K01"));
  BottomLineRecorder recorder(term);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_recorded(recorder), 0);
  EXPECT_TRUE(exists("NAMES.K01"));
  bool seen = false;
  for (size_t i = 0; i < recorder.rows.size(); ++i) {
    if (recorder.rows[i] != centred80("REBUILDING KEY FILES FOR NAMES")) continue;
    seen = true;
    EXPECT_EQ(recorder.attrs[i], 0x70) << "shown in reverse";
  }
  EXPECT_TRUE(seen);
  EXPECT_NE(std::find(recorder.rows.begin(), recorder.rows.end(), centred80("SHARING FILE: CATEGORY")),
            recorder.rows.end());
}

class ReadOnlyCategory : public StartFiles {
 protected:
  // Another station has CATEGORY.DAT open alone: this one can only read it.
  void SetUp() override {
    make_files();
    ASSERT_EQ(other.open(path("CATEGORY.DAT"), platform::Access::kRead, platform::Share::kDenyWrite, &handle), 0);
  }
  void TearDown() override { other.close(handle); }
  platform::PosixFileSystem other;
  platform::Handle handle = -1;
};

TEST_F(ReadOnlyCategory, StopsWithTheFileAndTheReasonUntilEscEndsTheProgram) {
  const std::string message = "'CATEGORY: FILE OPENED READ-ONLY'";
  for (int stop = 0; stop < 2; ++stop) {
    at_this_point([&](platform::MemTerminal& t) {
      EXPECT_NE(t.row_text(13).find(message), std::string::npos) << t.dump();
    });
    key(stop == 0 ? keys::kEnter : keys::kEsc);  // Enter only shows the stop again
  }
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(ReadOnlyCategory, WithTheStopScreenSuppressedTheProgramEndsWithTheMessageOnStandardError) {
  ::testing::internal::CaptureStderr();
  const int code = run({"/C"});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 255);
  EXPECT_NE(err.find("'CATEGORY: FILE OPENED READ-ONLY'"), std::string::npos) << err;
}

}  // namespace
}  // namespace tagset::app::testing
