// A station that waits for a data file another station holds locked: the bottom row
// says what it waits for, Ctrl-Esc leaves the screen and Ctrl-Break shows the Program
// Stop screen while it waits, and the screen comes up once the lock is given up.
#include <string>

#include "platform/posix_files.h"
#include "print_fixture.h"

namespace tagset::app::testing {
namespace {

std::string centred80(const std::string& text) {
  const size_t before = (80 - text.size() + 1) / 2;
  return std::string(before, ' ') + text + std::string(80 - before - text.size(), ' ');
}

// Another station's whole hold on NAMES.DAT's header lock (byte 0).
class OtherStation {
 public:
  void lock(const std::string& path) {
    ASSERT_EQ(fs_.open(path, platform::Access::kReadWrite, platform::Share::kDenyNone, &h_), 0);
    ASSERT_EQ(fs_.lock(h_, 0, 1, false), 0);
  }
  void unlock() {
    if (h_ < 0) return;
    fs_.close(h_);
    h_ = -1;
  }
  ~OtherStation() { unlock(); }

 private:
  platform::PosixFileSystem fs_;
  platform::Handle h_ = -1;
};

const std::string kWaiting = "NAMES.DAT IS LOCKED BY ANOTHER STATION - WAITING (CTRL-ESC LEAVES)";

class LockWait : public PrintFixture {
 protected:
  void SetUp() override {
    seed([] { add_person({.name = "Baker, Tom"}); });
    start_program();
    at_this_point([this](platform::MemTerminal&) { other.lock(path("NAMES.DAT")); });
    keys_({keys::kTab, keys::kTab, keys::kEnter});  // ADDRESS FILE
    term.push_idle(2000);                           // two seconds of waiting
    at_this_point([](platform::MemTerminal& t) {
      EXPECT_EQ(t.row_text(25), centred80(kWaiting)) << t.dump();
      EXPECT_EQ(find(t, "Baker, Tom").first, 0) << t.dump();
    });
  }

  OtherStation other;
};

TEST_F(LockWait, CtrlEscLeavesTheScreenThatWaitsAndItOpensOnceTheLockIsFree) {
  key(keys::kCtrlEsc);
  at_this_point([this](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "ADDRESS FILE").first, 0) << t.dump();  // the main menu again
    EXPECT_EQ(find(t, "Baker, Tom").first, 0) << t.dump();
    EXPECT_EQ(find(t, "LOCKED BY ANOTHER STATION").first, 0) << t.dump();
    other.unlock();
  });
  key(keys::kEnter);  // the bar is still on ADDRESS FILE
  term.push_idle(100);
  expect_on_screen("Baker, Tom");
  keys_({keys::kCtrlEsc, keys::kCtrlEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(LockWait, CtrlBreakShowsTheProgramStopScreenAndEnterWaitsOn) {
  term.push_break();
  term.push_idle(1);  // what follows is read by the Program Stop screen
  expect_on_screen("Program Stop");
  at_this_point([this](platform::MemTerminal&) { other.unlock(); });
  key(keys::kEnter);
  term.push_idle(100);  // the wait goes on, and ends at its next try
  expect_on_screen("Baker, Tom");
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "LOCKED BY ANOTHER STATION").first, 0) << t.dump(); });
  keys_({keys::kCtrlEsc, keys::kCtrlEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

}  // namespace
}  // namespace tagset::app::testing
