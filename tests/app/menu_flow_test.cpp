// The start screen and the main menu: moving between them, leaving them, and the
// help each one shows.
#include <filesystem>
#include <string>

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

TEST_F(MenuFlow, CtrlEnterOnTheStartScreenChoosesTheItemUnderTheBar) {
  key(keys::kCtrlEnter);
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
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
