// The address list: an empty file goes straight to the add form, and Del deletes
// the highlighted person by its record position, even among equal names.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

TEST_F(BrowseTest, AnEmptyAddressFileOpensTheAddFormAndLeavesWhenNothingIsAdded) {
  open_addresses();
  bool& form = showing("ADDRESS ENTRY FORM");
  key(keys::kEsc);  // out of the form without adding
  bool& list = showing("ADDRESS LIST FILE");
  bool& menu = showing("TAGSET MAIN MENU");
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_TRUE(form);
  EXPECT_FALSE(list);
  EXPECT_TRUE(menu);
}

TEST_F(BrowseTest, InsAddsThroughTheFormAndHighlightsTheNewPerson) {
  {
    Seed seed;
    seed.person("ADAMS");
    seed.person("CLARK");
  }
  open_addresses();
  key(keys::kIns);
  type("BROWN");
  key(keys::kCtrlEnter);  // completes and saves the form
  ListShot& after = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(filled(after).size(), 3u);
  EXPECT_EQ(filled(after)[1].substr(0, 5), "BROWN");
  EXPECT_EQ(after.bar, 2);
}

TEST_F(BrowseTest, DelDeletesTheHighlightedOneOfTwoEqualNames) {
  {
    Seed seed;
    seed.person("SMITH", 5551110001.0);
    seed.person("SMITH", 5551110002.0);
    seed.person("TURNER", 5551110003.0);
  }
  open_addresses();
  keys_({keys::kDown, keys::kDel, keys::kEnter});
  ListShot& after = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(filled(after), (std::vector<std::string>{"SMITH                           (555)111-0001",
                                                     "TURNER                          (555)111-0003"}));
  EXPECT_EQ(after.bar, 2);
}

// Every phone the field holds shows whole (an eleventh digit before the bracket, as
// an import may bring one), and no phone at all shows blank.
TEST_F(BrowseTest, PhonesShowEveryDigitTheyHoldAndNoneShowsBlank) {
  {
    Seed seed;
    seed.person("ADAMS", 2175551234);
    seed.person("BAKER", 49301234567);
    seed.person("CLARK", 0);
    seed.person("DAVIS", 5551212);
  }
  open_addresses();
  ListShot& list = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(list.open);
  const auto row = [](const std::string& name, const std::string& phone) {
    return name + std::string(31 - name.size(), ' ') + phone;
  };
  EXPECT_EQ(filled(list), (std::vector<std::string>{row("ADAMS", " (217)555-1234"), row("BAKER", "4(930)123-4567"),
                                                    "CLARK", row("DAVIS", " (   )555-1212")}));
}

// A person saved in no category will never be on a label: the bottom row says so once
// the form is saved, until the next key; saved with a category, nothing is said.
TEST_F(BrowseTest, SavingAPersonInNoCategorySaysSoOnTheBottomRowUntilTheNextKey) {
  {
    Seed seed;
    seed.category(3, "FRIENDS");
    seed.person("ADAMS");
  }
  open_addresses();
  std::string before, said, after, with_category;
  at_this_point([&before](platform::MemTerminal& t) { before = t.row_text(25); });
  key(keys::kIns);
  type("Smith, John");
  key(keys::kCtrlEnter);  // saved with every category 0
  at_this_point([&said](platform::MemTerminal& t) { said = t.row_text(25); });
  key(keys::kDown);
  at_this_point([&after](platform::MemTerminal& t) { after = t.row_text(25); });
  key(keys::kIns);
  type("Jones, Ann");
  for (int i = 0; i < 7; ++i) key(keys::kEnter);  // to the first category
  type("3");
  key(keys::kCtrlEnter);
  at_this_point([&with_category](platform::MemTerminal& t) { with_category = t.row_text(25); });
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const std::string word = "Saved, but in no category: Smith, John gets no mailing label";
  const size_t left = (80 - word.size()) / 2;
  EXPECT_EQ(said, std::string(left, ' ') + word + std::string(80 - left - word.size(), ' '));
  EXPECT_EQ(after, before) << "the next key takes it away";
  EXPECT_EQ(with_category, before);
}

}  // namespace
}  // namespace tagset::app::testing
