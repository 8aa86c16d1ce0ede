// The browse lists page through files larger than a page: PgUp/PgDn, Ctrl-PgUp/
// Ctrl-PgDn and single-line scrolling, re-reading the file around the page.
#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

class BrowsePagingTest : public BrowseTest {
 protected:
  void SetUp() override {
    Seed seed;
    for (int n = 1; n <= 30; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
};

TEST_F(BrowsePagingTest, KeysMoveThePageAndTheBar) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int first, last, bar;
  };
  const std::vector<Case> cases = {
      {"first page", {}, 1, 13, 1},
      {"PgDn", {keys::kPgDn}, 14, 26, 1},
      {"PgDn to the end shows the last rows read, bar on the last", {keys::kPgDn, keys::kPgDn}, 18, 30, 13},
      {"PgUp back from the end", {keys::kCtrlPgDn, keys::kPgUp}, 5, 17, 13},
      {"PgUp to the start puts the bar on row 1", {keys::kPgDn, keys::kDown, keys::kDown, keys::kPgUp}, 1, 13, 1},
      {"PgUp on the first page", {keys::kDown, keys::kPgUp}, 1, 13, 1},
      {"Ctrl-PgDn", {keys::kCtrlPgDn}, 18, 30, 13},
      {"Ctrl-PgUp", {keys::kCtrlPgDn, keys::kCtrlPgUp}, 1, 13, 1},
      {"End then Down scrolls one line", {keys::kEnd, keys::kDown}, 2, 14, 13},
      {"Up at the top scrolls back", {keys::kEnd, keys::kDown, keys::kHome, keys::kUp}, 1, 13, 1},
      {"Up on the first record stays", {keys::kUp}, 1, 13, 1},
      {"Down on the last record stays", {keys::kCtrlPgDn, keys::kDown}, 18, 30, 13},
  };
  std::vector<ListShot*> shots;
  open_categories();
  for (const Case& c : cases) {
    for (uint16_t k : c.keys) key(k);
    shots.push_back(&shot(kCategoryFile));
    key(keys::kCtrlPgUp);
    key(keys::kHome);
  }
  leave();
  EXPECT_EQ(run(), 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(shots[i]->open) << c.what;
    EXPECT_EQ(shots[i]->rows, numbered(c.first, c.last)) << c.what;
    EXPECT_EQ(shots[i]->bar, c.bar) << c.what;
  }
}

TEST_F(BrowsePagingTest, ScrollingDownAndUpLineByLineMatchesAFreshPage) {
  open_categories();
  key(keys::kEnd);
  for (int i = 0; i < 20; ++i) key(keys::kDown);  // 17 lines further, then the end of the file
  ListShot& bottom = shot(kCategoryFile);
  key(keys::kHome);
  for (int i = 0; i < 10; ++i) key(keys::kUp);
  ListShot& back = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(bottom.rows, numbered(18, 30));
  EXPECT_EQ(bottom.bar, 13);
  EXPECT_EQ(back.rows, numbered(8, 20));
  EXPECT_EQ(back.bar, 1);
  EXPECT_TRUE(bottom.list_colour);  // lines blanked and scrolled in keep the list's colour
  EXPECT_TRUE(back.list_colour);
}

}  // namespace
}  // namespace tagset::app::testing
