// The category lookup list as SEL_CAT and ADDR_F call it (action code 4): where it
// starts, what Enter and Esc leave in the action code and the record buffer, and
// an empty category file.
#include "app/globals.h"
#include "browse_fixture.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "form_fixture.h"
#include "screen/help.h"

namespace tagset::app::testing {
namespace {

class BrowseLookupTest : public BrowseHelpers<FormFixture> {
 protected:
  // Runs the list in lookup mode, from category `current` (0: none, an unknown number
  // in the buffer). Returns the category number in the buffer afterwards.
  int lookup(int current) {
    int chosen = -1;
    EXPECT_EQ(drive([&] {
                screen::set_help_file("TAGHELP.HLP");
                if (current != 0) {
                  position_category(current);
                } else {
                  clear(G.categories.record);
                  put(G.categories.cat_no, 99);
                  files::GET(G.categories.file, G.categories.cat_key);  // not found: no current record
                }
                put(G.action, 4);
                invoke_procedure(G.proc.CAT_LIST);
                chosen = get_long(G.categories.cat_no);
              }),
              0);
    return chosen;
  }
};

TEST_F(BrowseLookupTest, EnterChoosesEscLeavesWithoutAChoice) {
  struct Case {
    const char* what;
    int current;
    std::string typed;
    uint16_t last;
    int bar;  // before the last key
    int action, chosen;
  };
  const std::vector<Case> cases = {
      {"an unknown number starts at the first name", 0, "", keys::kEnter, 1, 0, 12},
      {"the current record is highlighted", 7, "", keys::kEnter, 2, 0, 7},
      {"the locator finds the name", 0, "w", keys::kEnter, 4, 0, 4},
      {"Esc leaves with nothing chosen", 7, "", keys::kEsc, 2, 4, -1},
      {"Ctrl-Enter chooses nothing, Esc then leaves", 0, "", keys::kCtrlEnter, 1, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed_category(3, "FRIENDS");
    seed_category(4, "WORK");
    seed_category(7, "FAMILY");
    seed_category(12, "CLUB");
    type(c.typed);
    term.push_idle(1);
    ListShot& s = shot(kCategoryList);
    key(c.last);
    if (c.last == keys::kCtrlEnter) key(keys::kEsc);
    const int chosen = lookup(c.current);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_EQ(filled(s), (std::vector<std::string>{"CLUB", "FAMILY", "FRIENDS", "WORK"}));
    EXPECT_EQ(s.bar, c.bar);
    EXPECT_EQ(action_after, c.action);
    if (c.chosen > 0) {
      EXPECT_EQ(chosen, c.chosen);
    }
    remove_files();
  }
}

TEST_F(BrowseLookupTest, AnEmptyCategoryFileReturnsAtOnceWithNothingChosen) {
  lookup(0);
  EXPECT_EQ(action_after, 4);
  EXPECT_EQ(term.reads(), 0);
}

TEST_F(BrowseLookupTest, F1ShowsTheListsHelp) {
  std::filesystem::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
  seed_category(3, "FRIENDS");
  key(keys::kF1);
  bool& help = showing("Choosing a category");
  keys_({keys::kEsc, keys::kEsc});
  lookup(0);
  EXPECT_TRUE(help);
  EXPECT_EQ(action_after, 4);
}

}  // namespace
}  // namespace tagset::app::testing
