#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

class SelectCategory : public FormFixture {
 protected:
  void SetUp() override {
    seed_category(3, "FRIENDS");
    seed_category(4, "WORK");
    stand_ins["PRNT_LABELS"] = [this] { printed.emplace_back(get_long(G.category), clip(get_text(G.categories.category))); };
  }
  // The category list stands in: chooses category `no` (0: leaves without a choice).
  void list_chooses(int no) {
    stand_ins["CAT_LIST"] = [this, no] {
      ++lists;
      EXPECT_EQ(get_long(G.action), 4);
      if (no == 0) return;
      position_category(no);
      put(G.action, 0);
    };
  }
  int run_sel_cat(int action = 0) {
    return drive([action] {
      put(G.action, action);
      invoke_procedure(G.proc.SEL_CAT);
    });
  }
  std::vector<std::pair<int, std::string>> printed;
  int lists = 0;
};

TEST_F(SelectCategory, AKnownNumberPrintsItsLabelsAndReturns) {
  list_chooses(0);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(find(t, "SELECT CATEGORY FOR LABELS").first, 0) << t.dump();
    EXPECT_NE(find(t, "(ENTER) To Choose from List").first, 0);
  });
  type("3");
  key(keys::kEnter);
  EXPECT_EQ(run_sel_cat(2), 0);
  EXPECT_EQ(printed, (decltype(printed){{3, "FRIENDS"}}));
  EXPECT_EQ(lists, 0);
  EXPECT_EQ(action_after, 0);
}

TEST_F(SelectCategory, AnUnknownOrEmptyNumberOpensTheList) {
  for (const char* typed : {"99", "0", ""}) {
    SCOPED_TRACE(typed);
    printed.clear();
    lists = 0;
    list_chooses(4);
    type(typed);
    key(keys::kEnter);
    EXPECT_EQ(run_sel_cat(), 0);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(printed, (decltype(printed){{4, "WORK"}}));
  }
}

TEST_F(SelectCategory, NoChoiceFromTheListGoesBackToTheNumber) {
  list_chooses(0);
  type("99");
  key(keys::kEnter);  // the list, left without a choice
  at_this_point([](platform::MemTerminal& t) {
    const auto [r, c] = find(t, "SELECT CATEGORY FOR LABELS");
    EXPECT_EQ(t.attr(r + 3, c + 11), 0x70) << "the number is edited again";
  });
  key(keys::kEsc);  // nothing typed: back to the placeholder, out of the window
  EXPECT_EQ(run_sel_cat(2), 0);
  EXPECT_EQ(lists, 1);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(action_after, 2);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(SelectCategory, ALookupThatEndsWithoutACategoryPrintsNothing) {
  // A list that reports a choice while the buffer holds no category (an empty list).
  stand_ins["CAT_LIST"] = [this] {
    ++lists;
    clear(G.categories.record);
    put(G.action, 0);
  };
  key(keys::kEnter);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_sel_cat(), 0);
  EXPECT_EQ(lists, 1);
  EXPECT_TRUE(printed.empty());
}

// The whole program: PRINT LABELS on the main menu, Enter on the empty number opens
// the category list, Esc there comes back to the number.
class SelectFromTheMenu : public FormFixture {};

TEST_F(SelectFromTheMenu, EscInTheCategoryListComesBackToTheNumber) {
  seed_category(3, "FRIENDS");
  seed_name("Smith, John", "1 MAIN ST", 3);
  start_program();
  keys_({keys::kDown, keys::kDown, keys::kEnter});  // PRINT LABELS
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "CATEGORY LIST").first, 0) << t.dump(); });
  key(keys::kEsc);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "CATEGORY LIST").first, 0) << t.dump();
    const auto [r, c] = find(t, "SELECT CATEGORY FOR LABELS");
    ASSERT_GT(r, 0) << t.dump();
    EXPECT_EQ(t.attr(r + 3, c + 11), 0x70) << "the number is edited again\n" << t.dump();
  });
  EXPECT_TRUE(printer.bytes().empty());
  type("3");
  key(keys::kEnter);
  term.push_idle(1000);
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_NE(printer.text().find("John Smith"), std::string::npos) << printer.text();
}

}  // namespace
}  // namespace tagset::app::testing
