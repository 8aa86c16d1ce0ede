// The print paths as users reach them from the menus, the whole program running:
// the screens they leave behind, and the print jobs the printer gets (one per
// action, each with exactly its bytes).
#include <filesystem>
#include <memory>

#include "app/texts.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

// Main menu window at row 5, column 18: its title.
constexpr int kMenuTitleRow = 10, kMenuTitleCol = 32;

class PrintFlow : public PrintFixture {
 protected:
  void SetUp() override {
    seed([] {
      add_category(3, "Friends");
      add_category(4, "Empty");
      add_person({.name = "Smith,John",
                  .address = "1 Main St",
                  .city = "Springfield",
                  .state = "IL",
                  .zip = "62701",
                  .cats = {3}});
      add_return({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010"});
      add_return({.name = "SMITH, JANE", .address = "PO Box 9", .city = "Troy", .state = "NY", .zip = "12180"});
      add_return({.name = "Smith, Jane", .address = "1 Main St", .city = "Troy", .state = "NY", .zip = "12180"});
    });
  }
  // Chooses item `n` (from 1) of the main menu.
  void menu_choice(int n) {
    for (int i = 1; i < n; ++i) key(keys::kTab);
    key(keys::kEnter);
  }
  // The keys after this come a second later: printing has ended by then (keys typed
  // ahead would be read, and dropped, by the print loop).
  void later() { term.push_idle(1000); }
  void expect_main_menu() { expect_text(kMenuTitleRow, kMenuTitleCol, "TAGSET MAIN MENU"); }
  // The main menu is back; Ctrl-Esc there ends the program normally, every key read.
  void quit_at_main_menu() {
    expect_main_menu();
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
  }
  // The printer got exactly these jobs.
  void expect_jobs(const std::vector<std::string>& jobs) {
    EXPECT_EQ(printer.jobs(), jobs) << visible(printer.text());
  }
  static std::string order_form() { return "\r" + texts::order_form_image() + "\r\r" + "\r" + "\r\n\r\f\r"; }
};

TEST_F(PrintFlow, MailingLabelsFromThePrintLabelsChoiceThenBackToTheMainMenu) {
  start_program();
  auto bottom = std::make_shared<std::string>();  // the menu's own bottom row
  at_this_point([bottom](platform::MemTerminal& t) { *bottom = t.row_text(25); });
  menu_choice(5);  // PRINT LABELS
  expect_on_screen("SELECT CATEGORY FOR LABELS");
  type("3");
  key(keys::kEnter);
  later();
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "Printing Mailing Labels").first, 0) << t.dump(); });
  // Back at the menu, the bottom row says how many labels went where, for a few seconds.
  expect_note("1 LABEL PRINTED TO PRINTER.OUT");
  term.push_idle(4100);
  at_this_point([bottom](platform::MemTerminal& t) { EXPECT_EQ(t.row_text(25), *bottom) << t.dump(); });
  quit_at_main_menu();
  expect_jobs({"\r" + mailing_label("", "John Smith", "1 Main St", "Springfield, IL 62701") + "\r\r\r"});
}

TEST_F(PrintFlow, ReturnLabelsFromTheListWithF10ForTheHighlightedName) {
  start_program();
  menu_choice(2);  // RETURN LABELS
  expect_on_screen("RETURN ADDRESS FILE");
  key(keys::kDown);  // from Brown to the first Smith
  key(keys::kF10);
  expect_on_screen("Select Number of Labels to Print");
  type("2");
  key(keys::kEnter);
  later();
  expect_on_screen("RETURN ADDRESS FILE");
  expect_note("2 LABELS PRINTED TO PRINTER.OUT");  // the one address, twice
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  // The address under the bar alone, not the other one of the same name.
  const std::string caps = return_label("SMITH, JANE", "PO Box 9", "Troy, NY 12180", "");
  expect_jobs({"\r\r" + caps + caps + "  \r\r\r\r"});
}

// Ctrl-Enter at the count prints at once; Esc at the count or Ctrl-Esc there, and
// Ctrl-Esc while printing, go back to the list (never out of it).
TEST_F(PrintFlow, TheCountWindowGoesBackToTheListWhicheverWayItIsLeft) {
  start_program();
  menu_choice(2);
  key(keys::kF10);
  type("3");
  key(keys::kCtrlEnter);
  later();
  expect_on_screen("RETURN ADDRESS FILE");
  expect_note("3 LABELS PRINTED TO PRINTER.OUT");
  key(keys::kF10);
  key(keys::kEsc);
  expect_on_screen("RETURN ADDRESS FILE");
  key(keys::kF10);
  key(keys::kCtrlEsc);
  expect_on_screen("RETURN ADDRESS FILE");
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "Select Number").first, 0) << t.dump(); });
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  const std::string brown = return_label("Brown, Ann", "4 Elm St", "Ames, IA 50010", "");
  expect_jobs({"\r\r" + brown + brown + brown + "  \r\r\r\r"});
}

TEST_F(PrintFlow, CtrlEscWhileReturnLabelsPrintStopsThemAndStaysOnTheList) {
  start_program();
  menu_choice(2);
  key(keys::kDown);
  key(keys::kF10);
  type("2");
  key(keys::kEnter);
  key(keys::kCtrlEsc);  // read by the check after the copies
  later();
  expect_on_screen("RETURN ADDRESS FILE");
  expect_note("PRINTING STOPPED: 2 LABELS PRINTED TO PRINTER.OUT");
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "TAGSET MAIN MENU").first, 0) << t.dump(); });
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  const std::string caps = return_label("SMITH, JANE", "PO Box 9", "Troy, NY 12180", "");
  expect_jobs({"\r\r" + caps + caps + "\r\r"});
}

TEST_F(PrintFlow, OneTimeLabelsFromTheMainMenu) {
  start_program();
  menu_choice(4);  // ONE TIME LABELS
  expect_on_screen("ONE TIME ENTRY FORM");
  type("Jane Doe");
  key(keys::kEnter);
  type("12 Oak Lane");
  for (int i = 0; i < 4; ++i) key(keys::kEnter);
  expect_on_screen("Press (ENTER) To Proceed or (ESC) To Correct");
  key(keys::kEnter);
  expect_on_screen("Select Number of Labels to Print");
  type("2");
  key(keys::kEnter);
  expect_on_screen("Align Printer And Press (ENTER)");
  key(keys::kEnter);
  expect_note("2 LABELS PRINTED TO PRINTER.OUT");
  quit_at_main_menu();
  const std::string label = one_time_label({"Jane Doe", "12 Oak Lane", "", "", ""});
  expect_jobs({"\r\r" + label + label + "\r\r\r"});
}

TEST_F(PrintFlow, F1OnTheOneTimeFormShowsItsHelpAndEscPutsTheFormBack) {
  std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  start_program();
  menu_choice(4);
  key(keys::kF1);
  expect_on_screen("One-time labels");
  key(keys::kEsc);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "One-time labels").first, 0) << t.dump();
    EXPECT_NE(find(t, "ONE TIME ENTRY FORM").first, 0) << t.dump();
  });
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  EXPECT_TRUE(printer.bytes().empty());
}

TEST_F(PrintFlow, CategoryListFromTheCategoryFileWithF10) {
  start_program();
  menu_choice(1);  // CATEGORY FILE
  expect_on_screen("CATEGORY FILE");
  key(keys::kF10);
  later();
  expect_on_screen("CATEGORY FILE");
  expect_note("THE CATEGORY LIST PRINTED TO PRINTER.OUT");
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  // The fixture's clock stands at 22 December 2026; 50 of the page's 52 lines are left.
  const std::string header = std::string(30, ' ') + "Current Category List         Date: 12/22/26\n\n\r" +
                             std::string(6, ' ') + "Category No  Category\r\n\n\r";
  const std::string details = std::string(10, ' ') + " 3" + std::string(7, ' ') + padded_to("Friends", 20) + "\r\n\r" +
                              std::string(10, ' ') + " 4" + std::string(7, ' ') + padded_to("Empty", 20) + "\r\n\r";
  const std::string footer = "\r" + std::string(50, '\n') + "\n\r" + std::string(36, ' ') + "PAGE   1\r\n\r\f\r";
  expect_jobs({"\r" + header + details + "\r" + footer});
}

// F1 typed while the list prints is dropped as any other key: help would wait for
// keys, and that wait would hand the first part over as a job of its own.
TEST_F(PrintFlow, F1TypedWhileTheCategoryListPrintsKeepsItOneJob) {
  std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  start_program();
  menu_choice(1);
  key(keys::kF10);
  key(keys::kF1);  // read by the check after the first category
  later();
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "The category file").first, 0) << t.dump();
    EXPECT_NE(find(t, "CATEGORY FILE").first, 0) << t.dump();
  });
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  ASSERT_EQ(printer.jobs().size(), 1u) << visible(printer.text());
  EXPECT_EQ(printer.jobs()[0].size(), 1u + 108 + 2 * 42 + 1 + 1 + 50 + 51);
}

TEST_F(PrintFlow, OrderFormFromTheStartScreenAndFromProgramInformation) {
  keys_({keys::kDown, keys::kEnter});  // PRINT REGISTRATION FORM
  key(keys::kEnter);                   // Printer Ready?
  expect_note("THE ORDER FORM PRINTED TO PRINTER.OUT");
  keys_({keys::kHome, keys::kEnter});  // START PROGRAM
  menu_choice(6);  // PROGRAM INFORMATION
  keys_({keys::kDown, keys::kEnter, keys::kEnter});
  expect_on_screen("RETURN TO MAIN MENU");
  key(keys::kCtrlEsc);
  quit_at_main_menu();
  expect_jobs({order_form(), order_form()});
}

}  // namespace
}  // namespace tagset::app::testing
