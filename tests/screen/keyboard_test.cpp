// The read-key routine: alert ranges, the screen blanker, end of input, Ctrl-Break.
#include "core/sound.h"
#include "screen/bottom_note.h"
#include "screen/display.h"
#include "screen/keyboard.h"

#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using namespace keys;
using KeyboardTest = ScreenTest;

// The table holds sixteen ranges. The loop fills it with one-key ranges from kF1 to kF1 + 15, so
// the two additions that follow find no room, and 'q' and kCtrlHome are later read back as
// themselves.
TEST_F(KeyboardTest, AlertRangesComeBackAsEnter) {
  for (int i = 0; i < 16; ++i) add_alert(static_cast<uint16_t>(kF1 + i), static_cast<uint16_t>(kF1 + i));
  add_alert('q', 'q');  // a seventeenth range is not stored
  alert_key(b.short_const(static_cast<int16_t>(kCtrlHome)), kOmitted);
  term.push_keys({kF10, 'q', kCtrlHome});
  EXPECT_EQ(read_key(), kEnter);
  EXPECT_TRUE(alert_flag());
  // read_key() turns an alerted key into Enter, so last_key() is the only way here to tell which
  // key was really pressed.
  EXPECT_EQ(last_key(), kF10);
  EXPECT_EQ(read_key(), 'q');
  EXPECT_FALSE(alert_flag());
  EXPECT_EQ(read_key(), kCtrlHome);
  alert_key(kOmitted, kOmitted);  // empties the table
  term.push_key(kF10);
  EXPECT_EQ(read_key(), kF10);
  // With checking off, a stored range has no effect: kF3 lies inside kF2 to kF3 and still comes
  // back unchanged.
  set_alert_checking(false);
  add_alert(kF2, kF3);
  term.push_key(kF3);
  EXPECT_EQ(read_key(), kF3);
}

TEST_F(KeyboardTest, BlankerHidesTheScreenAndEatsTheWakingKey) {
  r.settings.blank_delay = std::chrono::minutes(1);
  write_text("SHOWN", 1, 1, -1, 0x07);
  term.push_idle(61000);
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(1, 1, 5), "     "); });
  term.push_key('a');  // wakes the screen; dropped
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(1, 1, 5), "SHOWN"); });
  term.push_key('b');
  EXPECT_EQ(read_key(), 'b');
  EXPECT_EQ(term.script_left(), 0u);
}

// A note for the bottom row shows from the next key wait on, until its time is up or a
// key comes, and the row is then as it was; the blanker still blanks after it.
TEST_F(KeyboardTest, ABottomRowNoteShowsForAFewSecondsOrUntilAKey) {
  r.settings.blank_delay = std::chrono::minutes(1);
  write_text("MENU LINE", 25, 1, -1, 0x07);
  note_on_bottom_row("42 LABELS PRINTED TO out.pdf");
  EXPECT_EQ(display_row(25, 1, 9), "MENU LINE");  // not before the wait
  const std::string note = std::string(26, ' ') + "42 LABELS PRINTED TO out.pdf" + std::string(26, ' ');
  term.push_hook([note](platform::MemTerminal& t) {
    EXPECT_EQ(t.row_text(25), note);
    EXPECT_EQ(t.attr(25, 1), 0x70);
  });
  term.push_idle(kNoteMs - 100);
  term.push_hook([note](platform::MemTerminal& t) { EXPECT_EQ(t.row_text(25), note); });
  // A key before the time is up takes it away at once, before the key is acted on.
  term.push_key('a');
  EXPECT_EQ(read_key(), 'a');
  EXPECT_EQ(display_row(25, 1, 10), "MENU LINE ");
  // Once its time is up it goes by itself.
  note_on_bottom_row("THE CATEGORY LIST PRINTED TO PRINTER.OUT");
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(25, 21, 3), "THE"); });
  term.push_idle(kNoteMs + 100);
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(25, 1, 10), "MENU LINE "); });
  term.push_key('b');
  EXPECT_EQ(read_key(), 'b');
  EXPECT_EQ(term.script_left(), 0u);
  // The blanker's minute counts from the note's end.
  note_on_bottom_row("ONE");
  term.push_idle(kNoteMs + 61000);
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(25, 1, 9), "         "); });
  term.push_key('c');  // wakes the screen
  term.push_key('d');
  EXPECT_EQ(read_key(), 'd');
  EXPECT_EQ(display_row(25, 1, 9), "MENU LINE");
}

TEST_F(KeyboardTest, EndOfInputEndsTheProgramNormally) {
  bool ran = false;
  r.add_exit_step([&] { ran = true; });
  // Nothing was pushed, so the first read meets the end of the script.
  expect_end(0, [] { read_key(); });
  EXPECT_TRUE(ran);
}

TEST_F(KeyboardTest, CtrlBreakWhileWaitingShowsTheStopScreen) {
  // The stop screen takes the Enter for itself, and the interrupted read then goes on to return
  // 'z'.
  term.push_break();
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(13, 36, 10), "Ctrl-Break"); });
  term.push_key(kEnter);  // continue
  term.push_key('z');
  EXPECT_EQ(read_key(), 'z');
  EXPECT_EQ(term.script_left(), 0u);
}

}  // namespace
}  // namespace tagset::screen::testing

namespace tagset::screen::testing {
namespace {

TEST_F(KeyboardTest, TerminationWhileADialogWaitsEndsTheProgram) {
  term.push_termination(15);
  r.ui.halt_message("X\n");
  expect_end(128 + 15, [&] { r.ui.halt_final_wait(); });
  EXPECT_EQ(platform::termination_request().load(), 0);
}

}  // namespace
}  // namespace tagset::screen::testing

namespace tagset::screen::testing {
namespace {

TEST_F(KeyboardTest, TimedWaitsShowTheDisplayFirst) {
  // This fills the display memory only. The terminal sees the text when the wait inside beep()
  // brings it up to date.
  write_text("PLEASE WAIT", 12, 30, -1, 0x07);
  tagset::beep(50, 300);  // a frequency below 100 only waits
  EXPECT_EQ(term.text(12, 30, 11), "PLEASE WAIT");
  // The length is given in hundredths of a second, so 300 becomes 3000 ms on the manual clock.
  EXPECT_EQ(clock.slept_ms(), 3000u);
}

}  // namespace
}  // namespace tagset::screen::testing
