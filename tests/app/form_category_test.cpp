#include <functional>

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

using Categories = std::vector<std::pair<int, std::string>>;
using files::testing::Station;

class CategoryForm : public FormFixture {
 protected:
  // Opens the form on category `no` with action code `action`.
  int open_on(int no, int action) {
    return drive([no, action] {
      position_category(no);
      put(G.action, action);
      invoke_procedure(G.proc.CAT_F);
    });
  }
  // At this point of the script the form's message line reads `text`.
  void expect_message(const std::string& text) {
    at_this_point([text](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "CATEGORY ENTRY FORM");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_EQ(t.text(r + 1, c - 7, 35), centre(text, 35)) << t.dump();
    });
  }
  // Another station renames category `no`.
  static void rename_elsewhere(int no, const std::string& name) {
    other_station([&](Station& s) {
      s.set(s.cat.cat_no, static_cast<int16_t>(no));
      ASSERT_EQ(s.run([&] { files::GET(s.cat.file, s.cat.cat_key); }), 0);
      s.set(s.cat.category, name);
      ASSERT_EQ(s.run([&] { files::PUT(s.cat.file); }), 0);
    });
  }
  static void delete_elsewhere(int no) {
    other_station([&](Station& s) {
      s.set(s.cat.cat_no, static_cast<int16_t>(no));
      ASSERT_EQ(s.run([&] { files::GET(s.cat.file, s.cat.cat_key); }), 0);
      ASSERT_EQ(s.run([&] { files::DELETE(s.cat.file); }), 0);
    });
  }
};

TEST_F(CategoryForm, ChangeRewritesTheRecord) {
  seed_category(3, "FRIENDS");
  expect_message("Record will be Changed");
  key(keys::kEnter);  // the number stays
  key(keys::kCtrlHome);
  type("family");  // the field takes upper case
  key(keys::kEnter);
  EXPECT_EQ(open_on(3, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{3, "FAMILY"}}));
}

TEST_F(CategoryForm, AddOfAWrittenRecordRefusesNumbersOutsideTheRange) {
  seed_category(99, "");  // written by the list with the number it proposed
  expect_message("Record will be Added");
  key(keys::kEnter);  // 99: refused with the bell, back on the number
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(t.bells(), 1); });
  type("0");  // 0: refused too
  key(keys::kEnter);
  type("12");
  key(keys::kEnter);
  type("CLUB");
  key(keys::kEnter);
  EXPECT_EQ(open_on(99, 5), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{12, "CLUB"}}));
  EXPECT_EQ(term.bells(), 2);
}

TEST_F(CategoryForm, DuplicateNumberOrNameIsRefused) {
  seed_category(3, "FRIENDS");
  seed_category(4, "WORK");
  type("3");
  key(keys::kEnter);
  expect_message("CREATES DUPLICATE ENTRY");
  type("5");
  key(keys::kEnter);
  key(keys::kCtrlHome);
  type("friends");  // the name key ignores letter case
  key(keys::kEnter);
  expect_message("CREATES DUPLICATE ENTRY");
  key(keys::kCtrlHome);
  type("OFFICE");
  key(keys::kEnter);
  EXPECT_EQ(open_on(4, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{3, "FRIENDS"}, {5, "OFFICE"}}));
  EXPECT_EQ(term.bells(), 2);
}

TEST_F(CategoryForm, ANumberTakenElsewhereAfterTheCheckIsRefusedAtTheSave) {
  seed_category(3, "FRIENDS");
  type("5");
  key(keys::kEnter);  // 5 is free now
  at_this_point([](platform::MemTerminal&) { other_station([](Station& s) { s.add_category(5, "TAKEN"); }); });
  key(keys::kEnter);
  expect_message("CREATES DUPLICATE KEY");
  type("6");  // back on the number
  key(keys::kEnter);
  key(keys::kEnter);
  EXPECT_EQ(open_on(3, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{5, "TAKEN"}, {6, "FRIENDS"}}));
}

TEST_F(CategoryForm, LeavingWithoutSavingKeepsTheActionCode) {
  for (uint16_t leave : {keys::kEsc, keys::kCtrlEsc}) {
    SCOPED_TRACE(leave);
    seed_category(3, "FRIENDS");
    key(keys::kEnter);
    key(keys::kCtrlHome);
    type("LOST");
    if (leave == keys::kEsc)
      keys_({keys::kEsc, keys::kEsc, keys::kEsc});  // restores the name, back to the number, out
    else
      key(keys::kCtrlEsc);
    EXPECT_EQ(open_on(3, 2), 0);
    EXPECT_EQ(action_after, 2);
    EXPECT_EQ(categories(), (Categories{{3, "FRIENDS"}}));
    remove_files();
  }
}

TEST_F(CategoryForm, AChangeByAnotherStationIsShownAndNotOverwritten) {
  seed_category(3, "FRIENDS");
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal&) { rename_elsewhere(3, "NEIGHBOURS"); });
  key(keys::kCtrlHome);
  type("FAMILY");
  key(keys::kEnter);
  expect_message("CHANGED BY ANOTHER STATION");
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "NEIGHBOURS").first, 0) << t.dump(); });
  // Saving now keeps the other station's version: the dropped edits stay dropped.
  key(keys::kEnter);
  key(keys::kEnter);
  EXPECT_EQ(open_on(3, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{3, "NEIGHBOURS"}}));
  EXPECT_EQ(term.bells(), 1);
}

TEST_F(CategoryForm, AChangeOfARecordDeletedElsewhereAddsItAgain) {
  seed_category(3, "FRIENDS");
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal&) { delete_elsewhere(3); });
  key(keys::kCtrlHome);
  type("FAMILY");
  key(keys::kEnter);
  EXPECT_EQ(open_on(3, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(categories(), (Categories{{3, "FAMILY"}}));
}

TEST_F(CategoryForm, DeleteConfirmation) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int action_after;
    bool deleted;
  } cases[] = {
      {"Enter deletes", {keys::kEnter}, 0, true},
      {"Ctrl-Enter deletes", {keys::kCtrlEnter}, 0, true},
      {"another key asks again", {'x', keys::kEnter}, 0, true},
      {"Esc leaves", {keys::kEsc}, 3, false},
      {"Ctrl-Esc leaves", {keys::kCtrlEsc}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed_category(3, "FRIENDS");
    seed_category(4, "WORK");
    expect_message("Press Enter to Delete");
    for (uint16_t k : c.keys) key(k);
    EXPECT_EQ(open_on(3, 3), 0);
    EXPECT_EQ(action_after, c.action_after);
    EXPECT_EQ(categories().size(), c.deleted ? 1u : 2u);
    EXPECT_EQ(categories().back(), (std::pair<int, std::string>{4, "WORK"}));
    remove_files();
  }
}

TEST_F(CategoryForm, ADeleteOfARecordChangedElsewhereAsksAgain) {
  seed_category(3, "FRIENDS");
  at_this_point([](platform::MemTerminal&) { rename_elsewhere(3, "NEIGHBOURS"); });
  key(keys::kEnter);
  expect_message("CHANGED BY ANOTHER STATION");
  at_this_point([](platform::MemTerminal& t) { EXPECT_NE(find(t, "NEIGHBOURS").first, 0) << t.dump(); });
  key(keys::kEnter);  // confirmed for the version now shown
  EXPECT_EQ(open_on(3, 3), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_TRUE(categories().empty());
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(CategoryForm, DeletingARecordAlreadyDeletedElsewhereJustLeaves) {
  seed_category(3, "FRIENDS");
  at_this_point([](platform::MemTerminal&) { delete_elsewhere(3); });
  key(keys::kEnter);
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "Program Stop").first, 0) << t.dump(); });
  EXPECT_EQ(open_on(3, 3), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_TRUE(categories().empty());
  EXPECT_EQ(term.script_left(), 1u);  // nothing more was read
}

// Station A adds (the form shows the blank 15 it wrote), station B fills that slot in
// meanwhile; A leaves with Esc. A deletes its blank only while the record there is
// still that blank: B's category stays.
TEST_F(CategoryForm, LeavingANewCategoryKeepsWhatAnotherStationPutInItsPlace) {
  struct Case {
    const char* what;
    std::function<void()> elsewhere;
  };
  const Case cases[] = {
      {"B named the blank 15", [] { rename_elsewhere(15, "BCAT"); }},
      {"B deleted the blank 15 and added its own 15 in the freed slot",
       [] {
         delete_elsewhere(15);
         other_station([](Station& s) { s.add_category(15, "BCAT"); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed_category(14, "FRIENDS");
    key(keys::kIns);
    expect_message("Record will be Added");
    at_this_point([&](platform::MemTerminal&) { c.elsewhere(); });
    key(keys::kEsc);
    at_this_point([](platform::MemTerminal& t) {
      EXPECT_EQ(find(t, "CATEGORY ENTRY FORM").first, 0) << t.dump();
      EXPECT_NE(find(t, "15   BCAT").first, 0) << t.dump();
    });
    key(keys::kCtrlEsc);
    EXPECT_EQ(drive([] { invoke_procedure(G.proc.CAT_T); }), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_EQ(categories(), (Categories{{14, "FRIENDS"}, {15, "BCAT"}}));
    remove_files();
  }
}

// Another station holds category 3 (its save is under way): saving here waits, says
// so on the bottom row, and goes on once the hold is given up.
TEST_F(CategoryForm, SavingARecordHeldElsewhereSaysOnTheBottomRowThatItWaits) {
  seed_category(3, "FRIENDS");
  Station holder;
  holder.set(holder.cat.cat_no, int16_t{3});
  ASSERT_EQ(holder.run([&] {
    files::SHARE(holder.cat.file);
    files::HOLD(holder.cat.file);
    files::GET(holder.cat.file, holder.cat.cat_key);
  }),
            0);
  keys_({keys::kEnter, keys::kEnter});  // saves unchanged
  at_this_point([&](platform::MemTerminal& t) {
    EXPECT_EQ(t.row_text(25), centre("RECORD HELD BY ANOTHER STATION - WAITING", 80));
    EXPECT_EQ(holder.run([&] { files::RELEASE(holder.cat.file); }), 0);
  });
  EXPECT_EQ(open_on(3, 2), 0);
  EXPECT_EQ(action_after, 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(term.row_text(25), std::string(80, ' '));
  EXPECT_EQ(categories(), (Categories{{3, "FRIENDS"}}));
}

}  // namespace
}  // namespace tagset::app::testing
