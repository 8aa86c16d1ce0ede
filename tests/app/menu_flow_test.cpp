// The start screen and the main menu: moving between them, leaving them, and the
// help each one shows.
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace tagset::app::testing {
namespace {

// Main menu window at row 5, column 18: its title and first item on the screen.
constexpr int kTitleRow = 10, kTitleCol = 32;
constexpr int kFirstItemRow = 13, kFirstItemCol = 22;

class MenuFlow : public AppFixture {
 protected:
  void expect_start_screen() {
    expect_text(19, 34, "Select Choice");
    expect_text(21, 33, " START PROGRAM ");
  }
  void expect_main_menu() {
    expect_text(kTitleRow, kTitleCol, "TAGSET MAIN MENU");
    expect_text(kFirstItemRow, kFirstItemCol, " CATEGORY FILE ");
  }
  bool main_menu_shown() const { return term.text(kTitleRow, kTitleCol, 16) == "TAGSET MAIN MENU"; }
};

TEST_F(MenuFlow, EscOnTheStartScreenBeepsAndKeepsTheBarOnTheMenuCtrlEscEnds) {
  key(keys::kEsc);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(t.bells(), 1);
    EXPECT_EQ(t.attr(21, 33), 0x07) << "the bar is back on START PROGRAM";
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(main_menu_shown());
}

TEST_F(MenuFlow, QuitOnTheStartScreenEndsWithoutTheMainMenu) {
  keys_({keys::kEnd, keys::kEnter, keys::kEnter});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 1u) << "no key is read after QUIT";
  EXPECT_FALSE(main_menu_shown());
}

TEST_F(MenuFlow, StartProgramReplacesTheStartScreenWithTheMainMenu) {
  start_program();
  expect_main_menu();
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(t.attr(kFirstItemRow, kFirstItemCol), 0x70) << "the bar";
    EXPECT_EQ(t.attr(kFirstItemRow, 41), 0x0E) << "RETURN LABELS";
    EXPECT_EQ(t.row_text(3), std::string(80, ' ')) << "the start screen is gone";
    EXPECT_EQ(t.attr(1, 1), 0x07);
  });
  key(keys::kEsc);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(t.bells(), 1);
    EXPECT_EQ(t.attr(kFirstItemRow, kFirstItemCol), 0x70);
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

// Ctrl-Enter (Ctrl-J) on a menu carries out the item under the bar, as Enter does.
TEST_F(MenuFlow, CtrlEnterOnAMenuChoosesTheItemUnderTheBar) {
  struct Case {
    const char* what;
    std::vector<uint16_t> to_the_bar;  // from the start screen
    const char* shown;                 // what the choice opens ("" when the program ends)
    int ctrl_escs;                     // that end the program from there
  };
  const std::vector<Case> cases = {
      {"start screen, START PROGRAM", {}, "TAGSET MAIN MENU", 1},
      {"start screen, PRINT REGISTRATION FORM", {keys::kDown}, "Printer Ready?", 2},
      {"start screen, QUIT", {keys::kEnd}, "", 0},
      {"main menu, PRINT LABELS", {keys::kEnter, keys::kDown, keys::kDown}, "SELECT CATEGORY FOR LABELS", 2},
      {"program information, PRINT REGISTRATION FORM",
       {keys::kEnter, keys::kEnd, keys::kShiftTab, keys::kShiftTab, keys::kEnter, keys::kDown},
       "Printer Ready?",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint16_t k : c.to_the_bar) key(k);
    key(keys::kCtrlEnter);
    if (*c.shown != 0) expect_on_screen(c.shown);
    for (int i = 0; i <= c.ctrl_escs; ++i) key(keys::kCtrlEsc);  // the last one is not read
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 1u);
    for (uint16_t unread = 0; term.script_left() > 0;) term.read_key(0, &unread);
    remove_files();
  }
}

TEST_F(MenuFlow, BothMenusWrapFromTheLastItemToTheFirst) {
  keys_({keys::kEnd, keys::kTab, keys::kEnter});  // QUIT, then round to START PROGRAM
  expect_main_menu();
  keys_({keys::kEnd, keys::kTab});  // QUIT PROGRAM, then round to CATEGORY FILE
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(kFirstItemRow, kFirstItemCol), 0x70); });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(MenuFlow, QuitProgramEndsTheProgramAndTheStartScreenIsNotShownAgain) {
  start_program();
  keys_({keys::kEnd, keys::kEnter});
  key(keys::kCtrlEsc);  // would be read by a start screen shown again
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 1u);
  EXPECT_TRUE(main_menu_shown());
}

TEST_F(MenuFlow, ARegistrationFormPrintedFromTheStartScreenReturnsToIt) {
  keys_({keys::kDown, keys::kEnter, keys::kEnter});
  expect_start_screen();
  at_this_point([&](platform::MemTerminal&) { EXPECT_EQ(printer.bytes().size(), 1184u); });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

// F1 shows the screen's topic from TAGHELP.HLP in the current folder; Esc puts the
// screen back.
class MenuHelp : public MenuFlow {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  }
  void expect_help_title(const std::string& title) { expect_on_screen(title); }
};

TEST_F(MenuHelp, F1OnTheStartScreenAndOnTheMainMenuShowsTheirTopics) {
  key(keys::kF1);
  expect_help_title("Welcome to TAGSET");
  key(keys::kEsc);
  expect_start_screen();
  start_program();
  key(keys::kF1);
  expect_help_title("The main menu");
  key(keys::kEsc);
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

}  // namespace
}  // namespace tagset::app::testing
