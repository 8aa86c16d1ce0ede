// The Program Stop screen, the Program Halt window and the critical-error dialog.
#include "core/break_poll.h"
#include "core/errors.h"
#include "screen/keyboard.h"
#include "screen/runtime_windows.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using namespace keys;

// Starts each test with 25 rows of dots, so a window that fails to put back what it covered, or
// that writes outside its box, shows up as a missing dot.
class WindowsTest : public ScreenTest {
 protected:
  WindowsTest() {
    for (int y = 1; y <= 25; ++y) write_text(std::string(80, '.'), y, 1, 80, 0x07);
  }
  // Checks the frame, the shadow and that everything around it is untouched.
  static void expect_box(const platform::MemTerminal& t, int top, int left, int rows, int cols, bool shadow) {
    // The four corners are the double-line frame characters of code page 437. For top 10, left 16,
    // 7 rows and 50 columns they lie at rows 10 and 16, columns 16 and 65.
    EXPECT_EQ(t.cell(top, left).ch, 0xC9);
    EXPECT_EQ(t.cell(top, left + cols - 1).ch, 0xBB);
    EXPECT_EQ(t.cell(top + rows - 1, left).ch, 0xC8);
    EXPECT_EQ(t.cell(top + rows - 1, left + cols - 1).ch, 0xBC);
    EXPECT_EQ(t.attr(top + 1, left + 1), 0x4F);
    if (shadow) {
      // The shadow lies one row down and one column right of the box. It changes only the
      // attribute, so the dot below it stays readable, and the cell beside the top row keeps 0x07.
      EXPECT_EQ(t.attr(top + rows, left + cols), 0x08);
      EXPECT_EQ(t.attr(top + 1, left + cols), 0x08);
      EXPECT_EQ(t.cell(top + rows, left + cols).ch, '.');
      EXPECT_EQ(t.attr(top, left + cols), 0x07);
    }
    EXPECT_EQ(t.cell(top - 1, left).ch, '.');
  }
};

TEST_F(WindowsTest, ProgramStopScreen) {
  // The hook runs while the stop screen waits for a key, which is the only time the window can be
  // seen; it is gone again when the call returns.
  term.push_hook([](platform::MemTerminal& t) {
    expect_box(t, 10, 16, 7, 50, true);
    EXPECT_EQ(t.text(11, 16, 50), "\xBA     Program Stop  Version 2.1 Release 2105     \xBA");
    // The message is passed with two blanks on each side, yet it is trimmed and centred: 18 + 10 +
    // 18 fills the 46 columns.
    EXPECT_EQ(t.text(13, 18, 46), std::string(18, ' ') + "Ctrl-Break" + std::string(18, ' '));
    EXPECT_EQ(t.text(15, 18, 46), " Press Esc to quit program, Enter to continue ");
  });
  term.push_keys({'x', kEnter});
  // A marker value, to show that the keys read by the stop screen do not replace the program's own
  // last key.
  state().input.last_key = 1234;
  show_stop_screen("  Ctrl-Break  ");
  EXPECT_EQ(term.bells(), 1);  // 'x' gives the error tone
  EXPECT_EQ(row(11), std::string(80, '.'));
  // Row 17 is where the shadow fell, one below the box that ends on row 16.
  EXPECT_EQ(row(17), std::string(80, '.'));
  EXPECT_EQ(last_key(), 1234);
  EXPECT_TRUE(alert_checking());

  // Ctrl-Esc quits like the Esc named in the prompt. The display is already restored when the
  // program end is raised.
  term.push_key(kCtrlEsc);
  expect_end(0, [] { show_stop_screen("QUIT?"); });
  EXPECT_EQ(row(13), std::string(80, '.'));
}

TEST_F(WindowsTest, CtrlBreakOnTheStopScreenAborts) {
  term.push_break();
  expect_end(0, [] { show_stop_screen("STOP"); });
  EXPECT_EQ(r.error, kErrControlBreak);
}

TEST_F(WindowsTest, HaltWindowScrollsAndPauses) {
  // The second line has 62 characters and the window shows 59, so it takes two rows. Together with
  // FIRST that makes three of the eight lines before a pause.
  r.ui.halt_message("FIRST\r\n" + std::string(59, 'a') + "bbb\r\n");
  EXPECT_EQ(row(9), std::string(80, '.'));  // closed after the message
  // Five more lines fill rows 10 to 17 and bring on the pause, with the prompt on row 18. AFTER is
  // written only once the key has come.
  term.push_hook([](platform::MemTerminal& t) {
    expect_box(t, 8, 10, 12, 63, false);
    EXPECT_EQ(t.text(9, 36, 12), "Program Halt");
    EXPECT_EQ(t.text(10, 12, 5), "FIRST");                // eight lines in: the first one is on top
    EXPECT_EQ(t.text(11, 12, 59), std::string(59, 'a'));  // a long line goes on on the next
    EXPECT_EQ(t.text(12, 12, 4), "bbb ");
    EXPECT_EQ(t.text(17, 12, 5), "LINE5");
    EXPECT_EQ(t.text(18, 29, 25), "Press any key to continue");
  });
  term.push_key('k');
  std::string more;
  for (int i = 1; i <= 5; ++i) more += "LINE" + std::to_string(i) + "\n";
  r.ui.halt_message(more + "AFTER\n");
  EXPECT_EQ(term.script_left(), 0u);

  // Lines shown since the last wait: the window comes back for one more key.
  term.push_hook([](platform::MemTerminal& t) {
    // New lines come in at the bottom, row 17, and push the older ones up.
    EXPECT_EQ(t.text(17, 12, 5), "AFTER");
    EXPECT_EQ(t.text(18, 29, 25), "Press any key to continue");
  });
  term.push_key('k');
  r.ui.halt_final_wait();
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(row(17), std::string(80, '.'));
}

TEST_F(WindowsTest, HaltWithoutPauseSwitch) {
  r.settings.halt_pause = false;
  // Nine lines, one more than would bring on a pause with the switch on.
  r.ui.halt_message("1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  EXPECT_EQ(term.reads(), 0);  // no wait after the eighth line
  term.push_key('k');
  r.ui.halt_final_wait();  // but the end waits once
  EXPECT_EQ(term.reads(), 1);
  r.ui.halt_final_wait();  // nothing shown since that wait
  EXPECT_EQ(term.reads(), 1);
}

TEST_F(WindowsTest, CriticalErrorForThePrinter) {
  CriticalError e;
  e.error = 2;
  // The device is recognised as the printer in lower case and with trailing blanks.
  e.device_name = "prn     ";
  term.push_hook([](platform::MemTerminal& t) {
    expect_box(t, 7, 12, 9, 54, true);
    EXPECT_EQ(t.text(9, 14, 17), "Error on Printer ");
    EXPECT_EQ(t.text(10, 14, 16), "Printer off-line");
    EXPECT_EQ(t.text(11, 14, 7), "Action:");
    EXPECT_EQ(t.text(11, 30, 33), "(R)etry  - After correcting error");
    EXPECT_EQ(t.text(12, 30, 28), "(A)bort  - End this program!");
    EXPECT_EQ(t.text(13, 30, 34), "(F)ail   - Return error to program");
    EXPECT_EQ(t.text(14, 30, 33), "(I)gnore - Error is not important");
    // Column 30 holds the bracket and column 31 the letter F.
    EXPECT_NE(t.attr(13, 31), t.attr(13, 30));  // the answer's letter is highlighted
    EXPECT_TRUE(t.screen().cursor_visible);
    // The cursor waits right after "Action:", which covers columns 14 to 20.
    EXPECT_EQ(t.screen().cursor_row, 11);
    EXPECT_EQ(t.screen().cursor_col, 21);
  });
  term.push_key('f');
  EXPECT_EQ(r.ui.critical_error(e), CriticalAnswer::kFail);
  EXPECT_EQ(row(13), std::string(80, '.'));
  // The same printer with another error number gives another explanation line, and this time the
  // answer is typed in upper case.
  e.error = 9;
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(10, 14, 20), "Printer out of paper"); });
  term.push_key('I');
  EXPECT_EQ(r.ui.critical_error(e), CriticalAnswer::kIgnore);
}

// The printer's reason stands between the error and the answers, which move down for it;
// what is too long for three lines is cut, and the whole window is put back after.
TEST_F(WindowsTest, CriticalErrorForThePrinterWithItsReason) {
  CriticalError e;
  e.error = 2;
  e.device_name = "PRN     ";
  e.reason = "lp -d labels: lp: The printer or class does not exist. (exit status 1)";
  term.push_hook([](platform::MemTerminal& t) {
    expect_box(t, 7, 12, 11, 54, true);
    EXPECT_EQ(t.text(10, 14, 16), "Printer off-line");
    EXPECT_EQ(t.text(11, 14, 50), "lp -d labels: lp: The printer or class does not   ");
    EXPECT_EQ(t.text(12, 14, 50), "exist. (exit status 1)                            ");
    EXPECT_EQ(t.text(13, 14, 7), "Action:");
    EXPECT_EQ(t.text(13, 30, 33), "(R)etry  - After correcting error");
    EXPECT_EQ(t.text(16, 30, 33), "(I)gnore - Error is not important");
    EXPECT_EQ(t.screen().cursor_row, 13);
  });
  term.push_key('f');
  EXPECT_EQ(r.ui.critical_error(e), CriticalAnswer::kFail);
  for (int row_number = 7; row_number <= 18; ++row_number) EXPECT_EQ(row(row_number), std::string(80, '.'));
  // UTF-8 shown in code page 437; a long reason in three lines, the last cut with "...".
  e.reason = "/srv/\xC3\xA9tiquettes/" + std::string(200, 'x') + ": Permission denied";
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(11, 14, 50), "/srv/\x82tiquettes/" + std::string(34, 'x'));
    EXPECT_EQ(t.text(12, 14, 50), std::string(50, 'x'));
    EXPECT_EQ(t.text(13, 14, 50), std::string(47, 'x') + "...");
    EXPECT_EQ(t.text(14, 14, 7), "Action:");
  });
  term.push_key('r');
  EXPECT_EQ(r.ui.critical_error(e), CriticalAnswer::kRetry);
}

TEST_F(WindowsTest, CriticalErrorForADisk) {
  CriticalError e;
  e.error = 0;
  e.is_disk = true;
  e.drive = 'A';
  e.writing = true;
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(9, 14, 29), "Error on disk A: during write");
    EXPECT_EQ(t.text(10, 14, 29), "Write to write protected disk");
    EXPECT_EQ(t.text(13, 30, 10), std::string(10, ' '));  // only Retry and Abort
  });
  term.push_keys({'F', 'I', 'z', 'r'});
  EXPECT_EQ(r.ui.critical_error(e), CriticalAnswer::kRetry);
  EXPECT_EQ(term.bells(), 1);  // only 'z'; F and I are ignored silently
  term.push_key('a');
  expect_end(kExitAborted, [&] { r.ui.critical_error(e); });
  EXPECT_EQ(r.error, kErrCriticalErrorAbort);
}

}  // namespace
}  // namespace tagset::screen::testing
