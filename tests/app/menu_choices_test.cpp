// Each choice of the main menu opens its procedure, and leaving that procedure with
// Ctrl-Esc comes back to the menu with the bar on the same item, without a beep.
#include <string>

#include "print_fixture.h"

namespace tagset::app::testing {
namespace {

struct Choice {
  const char* name;
  int tabs;           // from the first item, in table order
  int row, col;       // the item on the screen
  const char* shows;  // a text only the procedure's screen has
};

// One record in each file, so that no list opens on its empty-list rule.
class MenuChoice : public PrintFixture, public ::testing::WithParamInterface<Choice> {
 protected:
  void SetUp() override {
    seed([] {
      add_category(3, "Club");
      add_person({.name = "Smith, John", .cats = {3}});
      add_return({.name = "Tagset Office"});
    });
  }
};

TEST_P(MenuChoice, OpensItsProcedureAndCtrlEscComesBackToTheMenu) {
  const Choice& c = GetParam();
  start_program();
  for (int i = 0; i < c.tabs; ++i) key(keys::kTab);
  key(keys::kEnter);
  at_this_point([&](platform::MemTerminal& t) { EXPECT_NE(t.dump().find(c.shows), std::string::npos) << t.dump(); });
  key(keys::kCtrlEsc);
  at_this_point([&](platform::MemTerminal& t) {
    EXPECT_EQ(t.dump().find(c.shows), std::string::npos) << t.dump();
    EXPECT_EQ(t.text(10, 32, 16), "TAGSET MAIN MENU");
    EXPECT_EQ(t.attr(c.row, c.col), 0x70) << "the bar stays on the item chosen";
    EXPECT_EQ(t.bells(), 0);
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuChoice,
                         ::testing::Values(Choice{"CategoryFile", 0, 13, 22, "Print File"},
                                           Choice{"ReturnLabels", 1, 13, 41, "RETURN ADDRESS FILE"},
                                           Choice{"AddressFile", 2, 15, 22, "ADDRESS LIST FILE"},
                                           Choice{"OneTimeLabels", 3, 15, 41, "ONE TIME ENTRY FORM"},
                                           Choice{"PrintLabels", 4, 17, 22, "SELECT CATEGORY FOR LABELS"},
                                           Choice{"ProgramInformation", 5, 17, 40, "November 5, 1990"}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace tagset::app::testing
