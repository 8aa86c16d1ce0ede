// The category list from the main menu: adding numbers new categories itself,
// changes and deletes rebuild the page, and an empty list leaves.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

using Names = std::vector<std::string>;

// Each case is a complete run: seed, queue keys and shots, run, compare, then remove the files so
// the next case starts empty. The references from showing and shot get their results only during
// run().
TEST_F(BrowseTest, AddProposesTheNumberAfterTheHighest) {
  struct Case {
    const char* what;
    std::vector<int> seeded;
    std::vector<std::string> typed;  // after the form opened: text, or "\n" for Enter, "\x1b" for Esc
    Names stored;
    Names listed;
    int bar;
  };
  const std::vector<Case> cases = {
      {"an empty file opens the form at once with number 1",
       {},
       {"\n", "FRIENDS", "\n"},
       {"1 FRIENDS"},
       {"1   FRIENDS"},
       1},
      {"after 97 comes 98",
       {97},
       {"\n", "NEW", "\n"},
       {"97 CATEGORY 97", "98 NEW"},
       {"97   CATEGORY 97", "98   NEW"},
       2},
      {"after 98 the proposed 99 is refused until a free number is typed",
       {98},
       {"\n", "5", "\n", "NEW", "\n"},
       {"5 NEW", "98 CATEGORY 98"},
       {"5   NEW", "98   CATEGORY 98"},
       1},
      {"Esc from the form leaves no blank category", {3}, {"\x1b"}, {"3 CATEGORY 3"}, {"3   CATEGORY 3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The scope ends before the run, so Seed's destructor has carried out its exit steps before
      // the program opens the same files.
      Seed seed;
      for (int n : c.seeded) seed.category(n, "CATEGORY " + std::to_string(n));
    }
    open_categories();
    // An empty file opens the form by itself, so Ins is sent only when there are records.
    if (!c.seeded.empty()) key(keys::kIns);
    bool& form = showing("CATEGORY ENTRY FORM");
    // The first Enter accepts the proposed number. In the third case that is 99, which is refused,
    // so 5 is typed in its place.
    for (const std::string& t : c.typed) {
      if (t == "\n")
        key(keys::kEnter);
      else if (t == "\x1b")
        key(keys::kEsc);
      else
        type(t);
    }
    ListShot& after = shot(kCategoryFile);
    leave();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_TRUE(form);
    // A temporary Seed reopens the files and reads the records in number order; it is gone again
    // before remove_files.
    EXPECT_EQ(Seed().categories(), c.stored);
    EXPECT_EQ(filled(after), c.listed);
    EXPECT_EQ(after.bar, c.bar);
    remove_files();
  }
}

TEST_F(BrowseTest, AChangedNumberMovesTheBarToTheRecordsNewPlace) {
  {
    Seed seed;
    for (int n = 1; n <= 20; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  key(keys::kEnter);  // category 1 into the form
  type("25");
  // One Enter leaves the number, the next keeps the name as it is and saves.
  keys_({keys::kEnter, keys::kEnter});
  ListShot& after = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  // Twenty records remain: 2 to 20 and 25. The 13-row page shows the end of the list, so 9 to 20
  // fill 12 rows and 25 takes row 13, where the bar follows it.
  Names expected = numbered(9, 20);
  expected.push_back("25   CATEGORY 1");
  EXPECT_EQ(after.rows, expected);
  EXPECT_EQ(after.bar, 13);
}

// Ctrl-Enter on the list is the list's own Enter, not the completion of the window.
TEST_F(BrowseTest, CtrlEnterOnTheListChangesTheMarkedCategoryAsEnterDoes) {
  {
    Seed seed;
    for (int n = 1; n <= 3; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  keys_({keys::kDown, keys::kCtrlEnter});  // category 2 into the form
  bool& form = showing("CATEGORY ENTRY FORM");
  key(keys::kEnter);  // the number stays
  key(keys::kCtrlHome);
  type("RENAMED");
  key(keys::kEnter);  // saved
  ListShot& after = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_TRUE(form);
  EXPECT_EQ(Seed().categories(), (Names{"1 CATEGORY 1", "2 RENAMED", "3 CATEGORY 3"}));
  EXPECT_EQ(filled(after), (Names{"1   CATEGORY 1", "2   RENAMED", "3   CATEGORY 3"}));
  EXPECT_EQ(after.bar, 2);
}

TEST_F(BrowseTest, DeleteRefreshesInPlaceAndTheEmptiedListLeavesOnEsc) {
  {
    Seed seed;
    for (int n = 1; n <= 3; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  keys_({keys::kDown, keys::kDel, keys::kEnter});  // deletes 2
  ListShot& one = shot(kCategoryFile);
  keys_({keys::kDel, keys::kEnter});  // the bar stayed on row 2: deletes 3
  ListShot& two = shot(kCategoryFile);
  keys_({keys::kDel, keys::kEnter});  // the last one
  ListShot& none = shot(kCategoryFile);
  key(keys::kEsc);
  bool& list = showing(kCategoryFile.title);
  bool& menu = showing("TAGSET MAIN MENU");
  key(keys::kCtrlEsc);  // the main menu's
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(filled(one), (Names{"1   CATEGORY 1", "3   CATEGORY 3"}));
  EXPECT_EQ(one.bar, 2);
  EXPECT_EQ(filled(two), (Names{"1   CATEGORY 1"}));
  EXPECT_EQ(two.bar, 1);
  EXPECT_TRUE(none.open);
  EXPECT_TRUE(filled(none).empty());
  EXPECT_FALSE(list);
  EXPECT_TRUE(menu);
  EXPECT_TRUE(Seed().categories().empty());
}

// After deleting the only record the empty list waits: a key other than Esc adds,
// through the list's form, as on an empty list.
TEST_F(BrowseTest, AKeyOnTheListEmptiedByADeleteAddsARecord) {
  struct Case {
    int menu_item;  // 1 category file, 2 return labels
    uint16_t key;
    const char* form;
  };
  for (const Case& c : {Case{1, keys::kIns, "CATEGORY ENTRY FORM"}, Case{2, 'x', "RETURN ADDRESS FORM"}}) {
    SCOPED_TRACE(c.form);
    open_with_one_record(c.menu_item);
    keys_({keys::kDel, keys::kEnter});
    bool& early = showing(c.form);
    key(c.key);
    bool& form = showing(c.form);
    key(keys::kCtrlEsc);  // out of the form: the list is still empty and leaves
    bool& menu = showing("TAGSET MAIN MENU");
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_FALSE(early);
    EXPECT_TRUE(form);
    EXPECT_TRUE(menu);
    remove_files();
  }
}

// Another station deletes the last record: the list the user acts on next turns out
// empty. It is shown and waits for a key, as after a delete of one's own; the key the
// user pressed for the vanished row (Enter to change it, F10 to print) adds nothing.
TEST_F(BrowseTest, AListEmptiedByAnotherStationWaitsInsteadOfAdding) {
  struct Case {
    int menu_item;  // 1 category file, 2 return labels
    uint16_t key;
    const char* form;
    const ListLayout* list;
  };
  // Printing takes time on the test's clock, so that a program printing the list over
  // and over still comes to the keys scripted after the idle time (and fails).
  printer.take_time(10, 0);
  for (const Case& c : {Case{1, keys::kF10, "CATEGORY ENTRY FORM", &kCategoryFile},
                        Case{2, keys::kEnter, "RETURN ADDRESS FORM", &kReturnList}}) {
    SCOPED_TRACE(c.form);
    open_with_one_record(c.menu_item);
    at_this_point([&c](platform::MemTerminal&) {
      Seed other;
      other.delete_all(c.menu_item == 1 ? other.cat.file : other.ret.file);
    });
    key(c.key);
    term.push_idle(1000);  // what follows is seen at the next key wait, after the key's work
    ListShot& empty = shot(*c.list);
    bool& form = showing(c.form);
    key(keys::kEsc);
    bool& menu = showing("TAGSET MAIN MENU");
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_TRUE(empty.open);
    EXPECT_TRUE(filled(empty).empty());
    EXPECT_FALSE(form);
    EXPECT_TRUE(menu);
    // The one list F10 asked for, of no categories: start, header, closing, full footer
    // (case 2 prints none).
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs()[0].size(), 1u + 108 + 1 + (1 + 52 + 51));
    // No blank category was written (the other station left FRIENDS alone in case 2).
    EXPECT_EQ(Seed().categories(), c.menu_item == 1 ? Names{} : Names{"1 FRIENDS"});
    remove_files();
  }
}

TEST_F(BrowseTest, EscLeavesTheListAndF1ShowsItsHelp) {
  // The program runs in the temporary folder, so its help file is copied there. It serves all
  // three runs, as do the seeded records, since the loop removes nothing.
  std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  {
    Seed seed;
    seed.category(1, "FRIENDS");
    seed.person("SMITH, JOHN");
    seed.return_address("HOME");
  }
  struct Case {
    int menu_item;  // 1 category file, 2 return labels, 3 address file
    const char* title;
    const char* help;
  };
  // The category title keeps its leading decoration: the main menu's own item would match the bare
  // words and turn gone true.
  const Case cases[] = {{1, kCategoryFile.title.c_str(), "The category file"},
                        {3, "ADDRESS LIST FILE", "The address file"},
                        {2, "RETURN ADDRESS FILE", "Return addresses"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (c.menu_item == 1) open_categories();
    if (c.menu_item == 2) open_returns();
    if (c.menu_item == 3) open_addresses();
    key(keys::kF1);
    bool& help = showing(c.help);
    key(keys::kEsc);  // closes help
    bool& back = showing(c.title);
    key(keys::kEsc);  // leaves the list
    bool& gone = showing(c.title);
    bool& menu = showing("TAGSET MAIN MENU");
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_TRUE(help);
    EXPECT_TRUE(back);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(menu);
  }
}

}  // namespace
}  // namespace tagset::app::testing
