// Deleting a category that people are in: the form says how many they are; Enter
// deletes it and leaves them its number, T takes the number from them too (in one
// transaction), and Ctrl-Z on the list gives the category and the number back.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

class CategoryDelete : public BrowseTest {
 protected:
  void SetUp() override {
    Seed seed;
    seed.category(1, "FRIENDS");
    seed.category(2, "CLUB");
    seed.member("Adams", {1});
    seed.member("Baker", {2, 1});
    seed.member("Clark", {2});
  }
  // The form's message line and the bottom row at this point.
  void expect_question(std::string message, std::string bottom) {
    at_this_point([message, bottom](platform::MemTerminal& t) {
      const auto [r, c] = find(t, "CATEGORY ENTRY FORM");
      ASSERT_GT(r, 0) << t.dump();
      EXPECT_EQ(t.text(r + 1, c - 7, 35), centre(message, 35)) << t.dump();
      EXPECT_EQ(trim(t.row_text(25)), bottom);
    });
  }
};

TEST_F(CategoryDelete, TTakesTheNumberFromThePeopleAndCtrlZGivesItBack) {
  open_categories();
  key(keys::kDel);
  const std::string asked =
      "(ENTER) DELETE, NUMBER 1 STAYS WITH THEM  (T) DELETE AND TAKE NUMBER 1 FROM THEM";
  expect_question("2 PEOPLE ARE IN IT", asked);
  type("x");  // no answer: asked again
  expect_question("2 PEOPLE ARE IN IT", asked);
  type("T");
  std::string& deleted = bottom_row();
  std::vector<std::string> between;
  at_this_point([&between](platform::MemTerminal&) { between = Seed().memberships(); });
  key(keys::kCtrlZ);
  std::string& back = bottom_row();
  ListShot& list = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(deleted, "CATEGORY 1 FRIENDS DELETED, TAKEN FROM 2 PEOPLE - (CTRL-Z) PUTS IT BACK");
  EXPECT_EQ(between, (std::vector<std::string>{"Adams: 0 0 0 0 0 0", "Baker: 2 0 0 0 0 0", "Clark: 2 0 0 0 0 0"}));
  EXPECT_EQ(back, "CATEGORY 1 PUT BACK, WITH 2 PEOPLE");
  EXPECT_EQ(filled(list), (std::vector<std::string>{"1   FRIENDS", "2   CLUB"}));
  EXPECT_EQ(list.bar, 1);
  Seed after;
  EXPECT_EQ(after.memberships(),
            (std::vector<std::string>{"Adams: 1 0 0 0 0 0", "Baker: 2 1 0 0 0 0", "Clark: 2 0 0 0 0 0"}));
}

// Enter deletes as it always did: the people keep the number (and a category put back
// finds them in it again).
TEST_F(CategoryDelete, EnterDeletesAndLeavesTheNumberWithThePeople) {
  open_categories();
  keys_({keys::kDown, keys::kDel});
  expect_question("2 PEOPLE ARE IN IT",
                  "(ENTER) DELETE, NUMBER 2 STAYS WITH THEM  (T) DELETE AND TAKE NUMBER 2 FROM THEM");
  key(keys::kEnter);
  std::string& deleted = bottom_row();
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(deleted, "CATEGORY 2 CLUB DELETED - (CTRL-Z) PUTS IT BACK");
  Seed after;
  EXPECT_EQ(after.categories(), std::vector<std::string>{"1 FRIENDS"});
  EXPECT_EQ(after.memberships(),
            (std::vector<std::string>{"Adams: 1 0 0 0 0 0", "Baker: 2 1 0 0 0 0", "Clark: 2 0 0 0 0 0"}));
}

}  // namespace
}  // namespace tagset::app::testing
