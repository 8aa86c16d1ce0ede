// Start-up of the program: the data files shared, created or repaired before the
// start screen, and the stop when a file cannot be shared.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "screen_recorder.h"

namespace tagset::app::testing {
namespace {

const std::vector<std::string> kDataFiles = {"NAMES.DAT",    "NAMES.K01",    "RET_ADDR.DAT", "RET_ADDR.K01",
                                             "CATEGORY.DAT", "CATEGORY.K01", "CATEGORY.K02"};

std::string centred80(const std::string& text) {
  const size_t before = (80 - text.size() + 1) / 2;
  return std::string(before, ' ') + text + std::string(80 - before - text.size(), ' ');
}

class StartFiles : public Recorded<PrintFixture> {
 protected:
  // A first run in the empty folder leaves the three files behind.
  void make_files() {
    key(keys::kCtrlEsc);
    ASSERT_EQ(run(), 0);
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
  seed([] {
    add_person({.name = "Young, Ann"});
    add_person({.name = "Baker, Tom"});
  });
  std::filesystem::remove(path("NAMES.K01"));
  start_program();
  keys_({keys::kTab, keys::kTab, keys::kEnter});  // ADDRESS FILE: the names in key order again
  at_this_point([](platform::MemTerminal& t) {
    const std::string screen = t.dump();
    const size_t baker = screen.find("Baker, Tom"), young = screen.find("Young, Ann");
    EXPECT_NE(young, std::string::npos) << screen;
    EXPECT_LT(baker, young) << screen;
  });
  keys_({keys::kCtrlEsc, keys::kCtrlEsc});
  EXPECT_EQ(run_recorded(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const Shown* rebuilding = recorder.first_with(25, "REBUILDING KEY FILES FOR NAMES");
  ASSERT_NE(rebuilding, nullptr);
  EXPECT_EQ(rebuilding->row(25), centred80("REBUILDING KEY FILES FOR NAMES"));
  EXPECT_EQ(rebuilding->attr(25, 40), 0x70) << "shown in reverse";
  EXPECT_NE(recorder.first_with(25, centred80("SHARING FILE: CATEGORY")), nullptr);

  // The rebuilt key opens without a rebuild next time.
  recorder.shown.clear();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_recorded(), 0);
  EXPECT_EQ(recorder.first_with(25, "REBUILDING"), nullptr);
}

// A data file of 0 bytes (what a failed first start used to leave) is made anew:
// the start goes on to the start screen instead of halting at every start.
TEST_F(StartFiles, AnEmptyDataFileLeftByAFailedStartIsMadeAnew) {
  make_files();
  for (const char* name : {"RET_ADDR.DAT", "NAMES.DAT"}) std::filesystem::resize_file(path(name), 0);
  expect_text(19, 34, "Select Choice");
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(std::filesystem::file_size(path("RET_ADDR.DAT")), 272u);
  EXPECT_EQ(std::filesystem::file_size(path("NAMES.DAT")), 461u);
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
    at_this_point(
        [&](platform::MemTerminal& t) { EXPECT_NE(t.row_text(13).find(message), std::string::npos) << t.dump(); });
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

// A link that someone else put in the shared folder in place of a data file stops the
// start, naming it, and the file it leads to is never opened.
TEST_F(StartFiles, ALinkInPlaceOfADataFileStopsTheStartNamingIt) {
  make_files();
  const std::string victim = path("secret");
  std::ofstream(victim) << "B's own";
  std::filesystem::remove(path("RET_ADDR.DAT"));
  std::filesystem::create_symlink(victim, path("RET_ADDR.DAT"));
  at_this_point([&](platform::MemTerminal& t) {
    EXPECT_NE(t.row_text(13).find("'RET_ADDR: RET_ADDR.DAT IS A LINK - NOT USED'"), std::string::npos) << t.dump();
  });
  key(keys::kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "B's own");
}

}  // namespace
}  // namespace tagset::app::testing
