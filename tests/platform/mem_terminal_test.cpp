#include "platform/mem_terminal.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tagset::platform {
namespace {

class MemTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_flags(); }
  void TearDown() override { clear_flags(); }
  static void clear_flags() {
    break_flag() = false;
    termination_request() = 0;
  }
  KeyWait read(int timeout = -1) { return term.read_key(timeout, &code); }

  ManualClock clock;
  MemTerminal term{&clock};
  uint16_t code = 0;
};

TEST_F(MemTerminalTest, KeysTextAndHooksComeInScriptOrderThenInputCloses) {
  std::string seen;
  term.push_text("Ab");
  term.push_hook([&](MemTerminal& t) { seen = t.row_text(1).substr(0, 2); });
  term.push_key(keys::kEnter);
  term.push_utf8("Ä☺");  // U+263A is a glyph, not a typable character, but it has a byte

  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 'A');
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 'b');
  Screen s;
  s.cells[0][0].ch = 'O';
  s.cells[0][1].ch = 'K';
  term.present(s);
  ASSERT_EQ(read(), KeyWait::kKey);  // the hook ran before this key was read
  EXPECT_EQ(code, keys::kEnter);
  EXPECT_EQ(seen, "OK");
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 0x8E);
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 0x01);
  EXPECT_EQ(read(), KeyWait::kClosed);
  EXPECT_EQ(read(100), KeyWait::kClosed);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(MemTerminalTest, KeyWaitingReflectsTheScriptAndDoesNotConsumeKeys) {
  EXPECT_FALSE(term.key_waiting());
  term.push_key('x');
  EXPECT_TRUE(term.key_waiting());
  EXPECT_TRUE(term.key_waiting());
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 'x');
  EXPECT_FALSE(term.key_waiting());
}

TEST_F(MemTerminalTest, IdleTimeMovesTheClockAndTimedWaitsTimeOut) {
  term.push_idle(3000);
  term.push_key('k');
  EXPECT_FALSE(term.key_waiting());
  EXPECT_EQ(read(1000), KeyWait::kTimeout);
  EXPECT_EQ(clock.monotonic_ms(), 1000u);
  EXPECT_EQ(read(1500), KeyWait::kTimeout);
  EXPECT_FALSE(term.key_waiting());
  ASSERT_EQ(read(1000), KeyWait::kKey);  // due after 500 more
  EXPECT_EQ(code, 'k');
  EXPECT_EQ(clock.monotonic_ms(), 3000u);

  term.push_idle(200);
  term.push_key('z');
  ASSERT_EQ(read(-1), KeyWait::kKey);  // waiting for ever lets the idle time pass
  EXPECT_EQ(clock.monotonic_ms(), 3200u);

  // Time passing elsewhere (the program sleeping) also ends an idle item.
  term.push_idle(50);
  term.push_key('q');
  EXPECT_FALSE(term.key_waiting());
  clock.advance_ms(50);
  EXPECT_TRUE(term.key_waiting());
}

TEST_F(MemTerminalTest, BreakAndTerminationInterruptWaitsAndPolls) {
  term.push_break();
  term.push_key('a');
  EXPECT_EQ(read(), KeyWait::kInterrupted);
  EXPECT_TRUE(break_flag());
  EXPECT_EQ(read(), KeyWait::kInterrupted) << "a raised flag ends every wait until it is cleared";
  break_flag() = false;
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 'a');

  term.push_break();
  EXPECT_FALSE(term.key_waiting());  // a poll sees the break as the flag, not as a key
  EXPECT_TRUE(break_flag());
  break_flag() = false;

  term.push_termination(15);
  term.push_key('b');
  EXPECT_EQ(read(), KeyWait::kInterrupted);
  EXPECT_EQ(termination_request(), 15);
}

TEST_F(MemTerminalTest, ScreenTextDumpBellsAndRestores) {
  Screen s;
  const std::string box = "\xC9\xCD\xBB";  // ╔═╗
  for (int i = 0; i < 3; ++i) s.cells[4][9 + i] = Cell{static_cast<uint8_t>(box[i]), 0x1F};
  s.cells[24][79].ch = 0x00;  // shows as a blank
  s.cursor_row = 5;
  s.cursor_col = 11;
  s.cursor_visible = true;
  term.present(s);
  term.bell();
  term.restore();

  EXPECT_EQ(term.text(5, 10, 3), box);
  EXPECT_EQ(term.row_text(5).size(), 80u);
  EXPECT_EQ(term.attr(5, 10), 0x1F);
  EXPECT_EQ(term.screen().cursor_col, 11);
  EXPECT_TRUE(term.screen().cursor_visible);
  const std::string dump = term.dump();
  EXPECT_NE(dump.find("         ╔═╗\n"), std::string::npos) << dump;
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  EXPECT_EQ(term.presents(), 1);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(term.restores(), 1);
}

TEST_F(MemTerminalTest, HooksMayExtendTheScript) {
  term.push_hook([](MemTerminal& t) { t.push_key('n'); });
  ASSERT_EQ(read(), KeyWait::kKey);
  EXPECT_EQ(code, 'n');
}

}  // namespace
}  // namespace tagset::platform
