// The forms in the whole program: reached from the main menu through the lists, and
// their help.
#include <filesystem>

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

using Categories = std::vector<std::pair<int, std::string>>;

class FormFlow : public FormFixture {
 protected:
  // On the main menu: the item `downs` steps below CATEGORY FILE.
  void choose(int downs) {
    for (int i = 0; i < downs; ++i) key(keys::kDown);
    key(keys::kEnter);
  }
  // At this point the form shows `no` as the number it proposes.
  void expect_number(const std::string& no) {
    at_this_point([no](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "Category No: ");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_EQ(t.text(r, c + 13, 2), no) << t.dump();
    });
  }
};

TEST_F(FormFlow, CategoriesAddedFromTheListAndAnAddLeftWithEscLeavesNothing) {
  start_program();
  choose(0);  // CATEGORY FILE: the list is empty, so the add form opens at once
  expect_number(" 1");
  key(keys::kEnter);
  type("FRIENDS");
  key(keys::kEnter);
  key(keys::kIns);
  expect_number(" 2");
  key(keys::kEsc);  // out of the form: the record written for it goes again
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "CATEGORY FILE").first, 0) << "still on the list\n" << t.dump();
    const auto [r, c] = find(t, "FRIENDS");
    ASSERT_GT(r, 0) << t.dump();
    EXPECT_EQ(t.text(r + 1, c - 6, 26), std::string(26, ' ')) << "no second category\n" << t.dump();
  });
  key(keys::kCtrlEsc);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(categories(), (Categories{{1, "FRIENDS"}}));
}

TEST_F(FormFlow, TheNumberAfter97Is98AndAfter98TheFormWantsAFreeOne) {
  seed_category(97, "LAST BUT ONE");
  start_program();
  choose(0);
  key(keys::kIns);
  expect_number("98");
  key(keys::kEnter);
  type("LAST");
  key(keys::kEnter);
  key(keys::kIns);
  expect_number("99");
  key(keys::kEnter);  // refused
  type("50");
  key(keys::kEnter);
  type("MIDDLE");
  key(keys::kEnter);
  key(keys::kCtrlEsc);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(categories(), (Categories{{50, "MIDDLE"}, {97, "LAST BUT ONE"}, {98, "LAST"}}));
}

TEST_F(FormFlow, APersonAddedWithACategoryFromTheListGetsAMailingLabel) {
  seed_category(3, "FRIENDS");
  seed_category(4, "WORK");
  start_program();
  choose(1);  // ADDRESS FILE, empty: the form opens
  for (const char* t : {"Smith,John", "1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "", "99"}) {
    type(t);
    key(keys::kEnter);
  }
  // The category list, in name order: the second name is WORK.
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "CATEGORY LIST").first, 0) << t.dump(); });
  key(keys::kDown);
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "4    WORK").first, 0) << t.dump(); });
  key(keys::kCtrlEnter);  // saves
  key(keys::kCtrlEsc);    // out of the address list
  choose(1);              // PRINT LABELS, below ADDRESS FILE
  type("4");
  key(keys::kEnter);
  term.push_idle(1000);  // not typed ahead: Ctrl-Esc while printing would stop it
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_EQ(people().size(), 1u);
  EXPECT_EQ(people()[0].name, "Smith, John");
  EXPECT_EQ(people()[0].cat[0], 4);
  EXPECT_NE(printer.text().find("John Smith"), std::string::npos) << printer.text();
  EXPECT_NE(printer.text().find("SPRINGFIELD, IL 62701"), std::string::npos) << printer.text();
}

// Enter on the blank name of a new return address or person is refused with the bell and
// a word in the field, the cursor at its start; the letters typed next are the name (the
// first of them used to be swallowed, "Pets" saved as "ets", under a field of solid blocks).
TEST_F(FormFlow, ABlankNameIsRefusedAndTheKeysTypedNextAreTheName) {
  for (const bool returns_form : {true, false}) {
    SCOPED_TRACE(returns_form ? "RETURN ADDRESS FORM" : "ADDRESS ENTRY FORM");
    remove_files();
    int bells = 0;
    start_program();
    if (returns_form)
      key(keys::kRight);  // RETURN LABELS
    else
      key(keys::kDown);  // ADDRESS FILE
    key(keys::kEnter);   // the file is empty: the form opens
    at_this_point([&bells](platform::MemTerminal& t) { bells = t.bells(); });
    key(keys::kEnter);
    at_this_point([&bells](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "Required: please fill in");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_NE(t.row_text(r).find("Name"), std::string::npos) << t.dump();
      EXPECT_EQ(t.bells(), bells + 1);
      EXPECT_TRUE(t.screen().cursor_visible);
      EXPECT_EQ(t.screen().cursor_row, r);
      EXPECT_EQ(t.screen().cursor_col, c);
    });
    type("Pets");
    at_this_point([](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "Pets ");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_EQ(find(t, "Required").first, 0) << t.dump();
      EXPECT_EQ(t.screen().cursor_col, c + 4);
    });
    key(keys::kCtrlEnter);  // saved
    key(keys::kCtrlEsc);    // out of the list
    key(keys::kCtrlEsc);    // and of the program
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    if (returns_form) {
      ASSERT_EQ(returns().size(), 1u);
      EXPECT_EQ(returns()[0].first, "Pets");
    } else {
      ASSERT_EQ(people().size(), 1u);
      EXPECT_EQ(people()[0].name, "Pets");
    }
  }
}

// F1 on each form and on the category window shows its own topic; Esc closes it.
TEST_F(FormFlow, F1ShowsEachFormsHelp) {
  std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  const struct {
    Operand* procedure;
    const char* title;
  } cases[] = {{&G.proc.CAT_F, "Category entry form"},
               {&G.proc.ADDR_F, "Address entry form"},
               {&G.proc.RET_F, "Return address form"},
               {&G.proc.SEL_CAT, "Printing mailing labels"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    key(keys::kF1);
    at_this_point([&c](platform::MemTerminal& t) { EXPECT_NE(find(t, c.title).first, 0) << t.dump(); });
    key(keys::kEsc);  // closes help
    key(keys::kCtrlEsc);
    EXPECT_EQ(drive([&c] {
                put(G.action, 1);
                invoke_procedure(*c.procedure);
              }),
              0);
    EXPECT_EQ(term.script_left(), 0u);
  }
}

}  // namespace
}  // namespace tagset::app::testing
