// PRINT LABELS from the main menu for a category without members: the message
// stays on the screen for three seconds, nothing is printed, and the menu comes back.
#include <string>

#include "print_fixture.h"
#include "screen_recorder.h"

namespace tagset::app::testing {
namespace {

using MenuPrintLabels = Recorded<PrintFixture>;

TEST_F(MenuPrintLabels, ACategoryWithoutMembersShowsNoRecordsForThreeSecondsAndPrintsNothing) {
  seed([] {
    add_category(3, "Club");
    add_category(7, "Friends");
    add_person({.name = "Smith, John", .city = "Dayton", .cats = {3}});
  });
  start_program();
  keys_({keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter});  // PRINT LABELS
  type("7");
  key(keys::kEnter);
  term.push_idle(10000);  // typed only once the main menu is back
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_recorded(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(term.text(10, 32, 16), "TAGSET MAIN MENU") << "the menu read the last key";
  EXPECT_GE(term.bells(), 1);

  // Window at row 13, column 18: the message centred in 41 columns from column 21 of row 15.
  const std::string text = "NO RECORDS FOUND FOR Friends";
  const Shown* message = recorder.first_with(15, text);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->row(15).substr(20, 41), std::string(7, ' ') + text + std::string(6, ' '));
  EXPECT_EQ(message->row(13).substr(17, 47), "\xC9" + std::string(45, '\xCD') + "\xBB");
  const Shown* after = recorder.first_without_after(message, 15, text);
  ASSERT_NE(after, nullptr);
  EXPECT_GE(after->at_ms - message->at_ms, 3000u);
  EXPECT_TRUE(printer.bytes().empty());
}

}  // namespace
}  // namespace tagset::app::testing
