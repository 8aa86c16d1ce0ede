// Safe deletes on the lists: the bar stays in its place after a delete or an add left
// without saving, Ctrl-PgUp and Ctrl-PgDn move it on a list of one page, and Ctrl-Z
// puts back the last record deleted while the list is open, as it was, with its keys.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

// The sequence of keys that deleted the wrong category: Del, Enter, Ins, Esc,
// Ctrl-PgDn, Del, Enter now deletes the last one, and the bar never jumps.
TEST_F(BrowseTest, TheBarStaysInItsPlaceThroughDeletesAndAnAddLeftWithoutSaving) {
  {
    Seed seed;
    for (int n = 1; n <= 5; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  keys_({keys::kDown, keys::kDown, keys::kDel, keys::kEnter});  // deletes 3
  ListShot& deleted = shot(kCategoryFile);
  keys_({keys::kIns, keys::kEsc});  // the blank category it wrote is deleted again
  ListShot& not_added = shot(kCategoryFile);
  key(keys::kCtrlPgDn);
  ListShot& last = shot(kCategoryFile);
  keys_({keys::kDel, keys::kEnter});  // deletes 5, the last row: the bar on the one before
  ListShot& last_deleted = shot(kCategoryFile);
  key(keys::kCtrlPgUp);
  ListShot& first = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(filled(deleted), (std::vector<std::string>{"1   CATEGORY 1", "2   CATEGORY 2", "4   CATEGORY 4",
                                                       "5   CATEGORY 5"}));
  EXPECT_EQ(deleted.bar, 3) << "on the record after the one deleted";
  EXPECT_EQ(filled(not_added), filled(deleted));
  EXPECT_EQ(not_added.bar, 3);
  EXPECT_EQ(last.bar, 4);
  EXPECT_EQ(filled(last_deleted), (std::vector<std::string>{"1   CATEGORY 1", "2   CATEGORY 2", "4   CATEGORY 4"}));
  EXPECT_EQ(last_deleted.bar, 3);
  EXPECT_EQ(first.bar, 1);
}

// Deleted on the last page of a longer list: the page shifts, the bar stays on the
// record that followed the deleted one.
TEST_F(BrowseTest, ADeleteOnTheLastPageKeepsTheBarOnTheNextRecord) {
  {
    Seed seed;
    for (int n = 1; n <= 20; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  keys_({keys::kCtrlPgDn, keys::kUp, keys::kUp, keys::kUp, keys::kDel, keys::kEnter});  // deletes 17
  ListShot& after = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  std::vector<std::string> expected = numbered(7, 20);
  expected.erase(expected.begin() + 10);
  EXPECT_EQ(after.rows, expected);
  EXPECT_EQ(after.bar, 11);
  EXPECT_EQ(after.rows[10], "18   CATEGORY 18");
}

TEST_F(BrowseTest, CtrlZPutsBackTheLastPersonDeletedAndTheBottomRowSaysSo) {
  {
    Seed seed;
    seed.category(1, "FRIENDS");
    seed.person_at("Adams, Ann", "1 Oak St", "Dayton", "45402", 5551110001.0);
    seed.person_at("Baker, Bob", "2 Oak St", "Dayton", "45402", 5551110002.0);
    seed.person_at("Clark, Cy", "3 Oak St", "Dayton", "45402", 5551110003.0);
  }
  open_addresses();
  std::string& nothing = bottom_row();
  key(keys::kCtrlZ);  // nothing deleted yet
  std::string& nothing_said = bottom_row();
  keys_({keys::kDown, keys::kDel, keys::kEnter});
  std::string& deleted = bottom_row();
  ListShot& without = shot(kAddressList);
  key(keys::kDown);
  std::string& gone = bottom_row();
  key(keys::kCtrlZ);
  std::string& put_back = bottom_row();
  ListShot& back = shot(kAddressList);
  key(keys::kCtrlZ);  // only once
  std::string& only_once = bottom_row();
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(nothing, "");
  EXPECT_EQ(nothing_said, "NOTHING DELETED HERE TO PUT BACK");
  EXPECT_EQ(deleted, "BAKER, BOB DELETED - (CTRL-Z) PUTS IT BACK");
  EXPECT_EQ(filled(without).size(), 2u);
  EXPECT_EQ(without.bar, 2);
  EXPECT_EQ(gone, "");
  EXPECT_EQ(put_back, "BAKER, BOB PUT BACK");
  ASSERT_EQ(filled(back).size(), 3u);
  EXPECT_EQ(filled(back)[1], "Baker, Bob                      (555)111-0002");
  EXPECT_EQ(back.bar, 2) << "on the record put back";
  EXPECT_EQ(only_once, "NOTHING DELETED HERE TO PUT BACK");
  Seed after;
  EXPECT_EQ(after.people(), (std::vector<std::string>{"Adams, Ann / 1 Oak St", "Baker, Bob / 2 Oak St",
                                                      "Clark, Cy / 3 Oak St"}));
}

// The only record deleted: the empty list waits for a key, and Ctrl-Z there puts the
// record back instead of adding one.
TEST_F(BrowseTest, CtrlZOnTheListEmptiedByADeletePutsTheRecordBack) {
  open_with_one_record(2);
  keys_({keys::kDel, keys::kEnter});
  std::string& said = bottom_row();
  key(keys::kCtrlZ);
  ListShot& back = shot(kReturnList);
  bool& form = showing("RETURN ADDRESS FORM");
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(said, "HOME DELETED - (CTRL-Z) PUTS IT BACK");
  EXPECT_EQ(filled(back), std::vector<std::string>{"HOME"});
  EXPECT_FALSE(form);
}

// Another station has given the deleted category's number to a new one: it cannot go
// back, the bottom row says why, and it can be put back once the number is free.
TEST_F(BrowseTest, ACategoryWhoseNumberWasTakenMeanwhileCannotBePutBack) {
  {
    Seed seed;
    seed.category(1, "FRIENDS");
    seed.category(2, "CLUB");
  }
  open_categories();
  keys_({keys::kDel, keys::kEnter});
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    other.category(1, "NEIGHBOURS");
  });
  key(keys::kCtrlZ);
  std::string& refused = bottom_row();
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    other.delete_all(other.cat.file);
  });
  key(keys::kCtrlZ);
  std::string& put_back = bottom_row();
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(refused, "CANNOT PUT BACK CATEGORY 1 FRIENDS: CREATES DUPLICATE KEY");
  EXPECT_EQ(put_back, "CATEGORY 1 FRIENDS PUT BACK");
  Seed after;
  EXPECT_EQ(after.categories(), std::vector<std::string>{"1 FRIENDS"});
}

}  // namespace
}  // namespace tagset::app::testing
