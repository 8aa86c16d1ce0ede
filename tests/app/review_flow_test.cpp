// Whole-program flows around the edges of the everyday paths: lists left empty, a
// person without a name, the one-time lines kept from one use to the next, and a
// stop typed before the first label is out.
#include <string>
#include <vector>

#include "app/globals.h"
#include "browse_fixture.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

using Names = std::vector<std::string>;

class ReviewFlow : public BrowseHelpers<PrintFixture> {
 protected:
  // Chooses item `n` (from 1) of the main menu.
  void menu_choice(int n) {
    for (int i = 1; i < n; ++i) key(keys::kTab);
    key(keys::kEnter);
  }
};

// An empty file opens the add form at once; leaving it adds nothing and the list
// then leaves as well, back to the main menu.
TEST_F(ReviewFlow, EscFromTheFormOfAnEmptyListAddsNothingAndLeavesTheList) {
  struct Case {
    int item;
    const char* form;
    const char* list;
  };
  const Case cases[] = {{1, "CATEGORY ENTRY FORM", "Print File"},
                        {2, "RETURN ADDRESS FORM", "RETURN ADDRESS FILE"},
                        {3, "ADDRESS ENTRY FORM", "ADDRESS LIST FILE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    start_program();
    menu_choice(c.item);
    bool& form = showing(c.form);
    key(keys::kEsc);
    bool& list = showing(c.list);
    bool& menu = showing("TAGSET MAIN MENU");
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_TRUE(form);
    EXPECT_FALSE(list);
    EXPECT_TRUE(menu);
    Seed seed;
    EXPECT_TRUE(seed.categories().empty());
    remove_files();
  }
  // Nothing was added to the other files either.
  run_in_program([] {
    for (Operand f : {G.names.file, G.returns.file}) {
      files::SET(f);
      files::NEXT(f);
      EXPECT_NE(error_code(), kErrNone);
    }
  });
}

// A person saved without a name has no entry in the name key: never listed, never
// given a label, while the others are.
TEST_F(ReviewFlow, APersonWithoutANameIsNeitherListedNorPrinted) {
  seed([] {
    add_category(3, "Friends");
    add_person({.name = "", .address = "1 Nowhere Rd", .city = "Ames", .state = "IA", .zip = "50010", .cats = {3}});
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010", .cats = {3}});
  });
  start_program();
  menu_choice(3);
  ListShot& list = shot(kAddressList);
  keys_({keys::kCtrlEsc, keys::kHome});
  menu_choice(5);
  type("3");
  key(keys::kEnter);
  term.push_idle(1000);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_EQ(filled(list).size(), 1u);
  EXPECT_EQ(filled(list)[0].substr(0, 10), "Brown, Ann");
  EXPECT_EQ(printer.text(), "\r" + mailing_label("", "Ann Brown", "4 Elm St", "Ames, IA 50010") + "\r\r\r")
      << visible(printer.text());
}

// The one-time lines stay for the next one-time labels; choosing PRINT LABELS empties
// them with the rest of the label selection.
TEST_F(ReviewFlow, OneTimeLinesStayUntilAMailingLabelSelectionStarts) {
  auto one_time_labels = [this] {
    menu_choice(4);
    for (int i = 0; i < 5; ++i) key(keys::kEnter);  // the lines as they stand
    key(keys::kEnter);                              // Proceed
    type("1");
    key(keys::kEnter);
    key(keys::kEnter);  // aligned
  };
  start_program();
  menu_choice(4);
  type("Ann Reader");
  key(keys::kEnter);
  type("12 Elm Street");
  for (int i = 0; i < 4; ++i) key(keys::kEnter);
  key(keys::kEnter);
  type("1");
  keys_({keys::kEnter, keys::kEnter});
  key(keys::kHome);
  one_time_labels();  // the same lines again
  key(keys::kHome);
  menu_choice(5);  // PRINT LABELS, left at once
  keys_({keys::kEsc, keys::kEsc});
  key(keys::kHome);
  one_time_labels();  // now with empty lines
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const std::string typed = one_time_label({"Ann Reader", "12 Elm Street", "", "", ""});
  const std::string empty = one_time_label({"", "", "", "", ""});
  EXPECT_EQ(printer.text(), "\r\r" + typed + "\r\r\r" + "\r\r" + typed + "\r\r\r" + "\r\r" + empty + "\r\r\r")
      << visible(printer.text());
}

// Ctrl-Esc already waiting when the mailing labels start: the run stops before the
// report is opened, so the printer gets nothing at all.
TEST_F(ReviewFlow, CtrlEscTypedAheadOfTheFirstLabelPrintsNothing) {
  seed([] {
    add_category(3, "Friends");
    add_person({.name = "Brown, Ann", .address = "4 Elm St", .cats = {3}});
  });
  start_program();
  menu_choice(5);
  type("3");
  keys_({keys::kEnter, keys::kCtrlEsc});
  expect_text(10, 32, "TAGSET MAIN MENU");
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "SELECT CATEGORY FOR LABELS").first, 0) << t.dump();
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_TRUE(printer.bytes().empty()) << visible(printer.text());
}

}  // namespace
}  // namespace tagset::app::testing
