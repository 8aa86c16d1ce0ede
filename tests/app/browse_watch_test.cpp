// A list on the screen is read again when another station changes its file: at the
// next wait for a key, with no key pressed, the bar on the record it was on.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

TEST_F(BrowseTest, AnotherStationsChangesShowWithoutAKey) {
  {
    Seed seed;
    for (int n : {2, 4, 6}) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  key(keys::kDown);  // the bar on 4
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    other.category(1, "CATEGORY 1");
    other.category(5, "CATEGORY 5");
  });
  term.push_idle(1500);
  ListShot& added = shot(kCategoryFile);
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    other.delete_all(other.cat.file);
    other.category(3, "CATEGORY 3");
  });
  term.push_idle(1500);
  ListShot& replaced = shot(kCategoryFile);
  term.push_idle(1500);  // nothing changed: nothing read
  ListShot& still = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(filled(added), (std::vector<std::string>{"1   CATEGORY 1", "2   CATEGORY 2", "4   CATEGORY 4",
                                                     "5   CATEGORY 5", "6   CATEGORY 6"}));
  EXPECT_EQ(added.bar, 3) << "still on 4";
  EXPECT_EQ(filled(replaced), std::vector<std::string>{"3   CATEGORY 3"});
  EXPECT_EQ(replaced.bar, 1);
  EXPECT_EQ(filled(still), filled(replaced));
}

// The address list after another station's import, and a form opened meanwhile: the
// list is current when the form is left without saving.
TEST_F(BrowseTest, TheAddressListShowsAnotherStationsImportAfterAFormLeftUnsaved) {
  {
    Seed seed;
    seed.person("Baker, Bob");
  }
  open_addresses();
  key(keys::kEnter);  // the form for Baker
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    for (const char* name : {"Adams, Ann", "Clark, Cy", "Davis, Dee"}) other.person(name);
  });
  key(keys::kEsc);  // left without saving
  ListShot& after_form = shot(kAddressList);
  at_this_point([](platform::MemTerminal&) {
    Seed other;
    other.person("Evans, Eve");
  });
  term.push_idle(1500);
  ListShot& later = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(filled(after_form).size(), 1u) << "not read again yet: the wait has only begun";
  EXPECT_EQ(filled(later), (std::vector<std::string>{"Adams, Ann", "Baker, Bob", "Clark, Cy", "Davis, Dee",
                                                     "Evans, Eve"}));
  EXPECT_EQ(later.bar, 2) << "still on Baker";
}

}  // namespace
}  // namespace tagset::app::testing
