// F1 on the windows that had no help: the information screen, the two label-count
// windows, the printer error window and the Program Stop screen each show their own
// topic, and Esc puts the window back as it was, still taking its keys.
#include <deque>
#include <filesystem>
#include <string>

#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class HelpWindows : public PrintFixture {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
    seed([] { add_return({.name = "Home", .address = "1 Road", .city = "Town", .state = "ST", .zip = "12345"}); });
  }
  // F1 on the window showing `window`: the topic with `help` comes, and Esc takes it
  // away again with the window as it stood.
  void f1_shows(const std::string& window, const std::string& help) {
    std::string& before = screens_.emplace_back();  // kept until the script has run
    at_this_point([&before, window](platform::MemTerminal& t) {
      EXPECT_NE(find(t, window).first, 0) << t.dump();
      before = t.dump();
    });
    key(keys::kF1);
    expect_on_screen(help);
    key(keys::kEsc);
    at_this_point([&before](platform::MemTerminal& t) { EXPECT_EQ(t.dump(), before); });
  }
  void expect_main_menu() { expect_text(10, 32, "TAGSET MAIN MENU"); }
  void end() {
    expect_main_menu();
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
  }

 private:
  std::deque<std::string> screens_;
};

TEST_F(HelpWindows, ProgramInformation) {
  start_program();
  keys_({keys::kEnd, keys::kShiftTab, keys::kShiftTab, keys::kEnter});
  f1_shows(" RETURN TO MAIN MENU ", "What TAGSET does, who makes it, and how to register it.");
  key(keys::kEnter);  // RETURN TO MAIN MENU: the menu still takes its keys
  end();
}

TEST_F(HelpWindows, PrinterSetup) {
  start_program();
  type("S");
  key(keys::kEnter);
  f1_shows("PRINTER SETUP", "Where labels and lists print, and on what. Enter goes on to the next");
  key(keys::kCtrlEsc);  // left unsaved
  end();
}

TEST_F(HelpWindows, TheReturnLabelCount) {
  start_program();
  keys_({keys::kRight, keys::kEnter, keys::kF10});
  f1_shows("Select Number of Labels to Print", "Type how many labels of the address to print, 1 to 999, and press");
  type("2");
  key(keys::kEnter);  // prints: the count still takes its keys
  term.push_idle(1000);
  key(keys::kCtrlEsc);  // the list
  end();
  EXPECT_EQ(printer.jobs().size(), 1u);
}

TEST_F(HelpWindows, TheOneTimeLabelCount) {
  one_time_count_window();
  f1_shows("Select Number of Labels to Print", "Type how many copies of the label to print, 1 to 999 (0 prints one),");
  key(keys::kEsc);  // Esc at the count leaves without printing
  end();
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(HelpWindows, ThePrinterErrorWindowWithTheJobWaiting) {
  printer.fail_jobs(1);
  one_time_count_window();
  type("1");
  key(keys::kEnter);
  key(keys::kEnter);  // Align Printer And Press (ENTER): printed, and refused
  f1_shows("Printer off-line", "What was printed could not be handed over: the printer is off or out");
  key('R');  // the answer still goes to the window: the whole job again
  end();
  EXPECT_EQ(printer.runs(), 2);
  EXPECT_EQ(printer.jobs().size(), 1u);
}

TEST_F(HelpWindows, TheProgramStopScreen) {
  start_program();
  term.push_break();
  term.push_idle(1);
  f1_shows("Press Esc to quit program, Enter to continue",
           "TAGSET has stopped: Ctrl-Break (or Ctrl-C) was pressed, or it met a");
  key(keys::kEnter);  // goes on
  end();
}

// Ctrl-Break on the Program Stop screen ends the program at once, also from its help.
TEST_F(HelpWindows, CtrlBreakInTheProgramStopHelpStillEndsTheProgram) {
  start_program();
  term.push_break();
  term.push_idle(1);
  key(keys::kF1);
  expect_on_screen("TAGSET has stopped: Ctrl-Break (or Ctrl-C) was pressed, or it met a");
  term.push_break();
  key(keys::kCtrlEsc);  // not read any more
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 1u);
}

}  // namespace
}  // namespace tagset::app::testing
