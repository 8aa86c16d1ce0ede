// The name locator of the address and return-address lists: typed letters find the
// first name not below them (letter case ignored, as the key does), Backspace steps
// back, and names beyond the last one show the last page. The category file, in number
// order, finds a category by its name too.
#include <deque>
#include <memory>
#include <utility>

#include "browse_fixture.h"

namespace tagset::app::testing {
namespace {

const std::vector<std::string> kNames = {"ADAMS", "BAKER", "CLARK",  "DAVIS",  "EVANS",  "FISHER", "GREEN",   "HARRIS",
                                         "JONES", "KING",  "LEWIS",  "MILLER", "NELSON", "PARKER", "ROBERTS", "SCOTT",
                                         "SMALL", "SMITH", "SMYTHE", "STONE",  "TURNER", "WALKER", "WRIGHT",  "YOUNG"};

// The names of the list from `first` on, at most `n` of them.
std::vector<std::string> names_from(const std::string& first, size_t n) {
  auto it = std::find(kNames.begin(), kNames.end(), first);
  std::vector<std::string> out(it, std::min(it + static_cast<long>(n), kNames.end()));
  return out;
}

// Just the name column of the address list rows (the phone column follows it).
std::vector<std::string> name_column(const ListShot& s) {
  std::vector<std::string> out;
  for (const std::string& r : s.rows)
    if (!r.empty()) out.push_back(r.substr(0, r.find(' ')));
  return out;
}

class BrowseLocatorTest : public BrowseTest {
 protected:
  void SetUp() override {
    Seed seed;
    for (const std::string& n : kNames) seed.person(n, 5551230000.0);
    for (const std::string& n : kNames) seed.return_address(n);
  }
  // Lets the browse act on what was typed (no key waiting), then takes a shot.
  ListShot& settled(const ListLayout& l) {
    term.push_idle(1);
    return shot(l);
  }
};

TEST_F(BrowseLocatorTest, TypedTextFindsTheFirstNameNotBelowIt) {
  struct Case {
    const char* what;
    std::string typed;
    int backspaces;
    std::string first;  // the page's first name
    int bar;
    std::string locator;
  };
  const std::vector<Case> cases = {
      {"one letter", "D", 0, "DAVIS", 1, "D"},
      {"two letters", "JO", 0, "JONES", 1, "JO"},
      {"lower case finds the same names", "jo", 0, "JONES", 1, "jo"},
      {"near the end: the last page, bar on the name found", "SM", 0, "PARKER", 4, "SM"},
      {"Backspace shows the page for the shorter text", "SM", 1, "PARKER", 3, "S"},
      {"a text between two names finds the higher", "SMJ", 0, "PARKER", 6, "SMJ"},
      {"the key's first name stays on the page", "A", 0, "ADAMS", 1, "A"},
      {"beyond the last name: the last page, bar on the last", "ZZ", 0, "PARKER", 11, "ZZ"},
  };
  std::vector<ListShot*> shots;
  std::deque<std::string> locators;  // stable addresses for the hooks
  open_addresses();
  for (const Case& c : cases) {
    type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) key(keys::kBackspace);
    shots.push_back(&settled(kAddressList));
    std::string* loc = &locators.emplace_back();
    at_this_point([loc](platform::MemTerminal& t) {
      const auto [row, col] = find(t, "Name Locator: ");
      if (row != 0) *loc = t.text(row, col + 14, 30);
    });
    key(keys::kCtrlPgUp);  // any other key ends the locator
  }
  leave();
  EXPECT_EQ(run(), 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(shots[i]->open) << c.what;
    EXPECT_EQ(name_column(*shots[i]), names_from(c.first, 11)) << c.what;
    EXPECT_EQ(shots[i]->bar, c.bar) << c.what;
    EXPECT_EQ(BrowseTest::trim(locators[i]), c.locator) << c.what;
  }
}

TEST_F(BrowseLocatorTest, TypedAheadTextIsFoundBeforeTheNextKeyActs) {
  open_returns();
  type("SM");
  key(keys::kDown);  // typed at once: the search runs before Down moves the bar
  ListShot& s = settled(kReturnList);
  leave();
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(s.open);
  EXPECT_EQ(filled(s), names_from("MILLER", 13));  // the last page, which holds SMALL
  EXPECT_EQ(s.bar, 7);                             // SMALL is row 6; Down moved one further
}

// Numbered so that number order and name order differ: typed letters find the first
// name not below them and the list shows the page around it, in number order.
TEST_F(BrowseTest, TheCategoryFileFindsACategoryByItsName) {
  {
    Seed seed;
    for (int n = 1; n <= 20; ++n) seed.category(n, "GROUP " + std::string(1, static_cast<char>('A' + 20 - n)));
  }
  open_categories();  // 1 GROUP T ... 20 GROUP A
  type("GROUP C");
  term.push_idle(1);
  ListShot& found = shot(kCategoryFile);
  std::string locator;
  at_this_point([&locator](platform::MemTerminal& t) {
    const auto [row, col] = find(t, "Name Locator:");
    if (row != 0) locator = t.text(row, col + 14, 20);
  });
  key(keys::kBackspace);
  type("B");  // "GROUP B"
  term.push_idle(1);
  ListShot& again = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  auto rows = [](int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n)
      out.push_back((n < 10 ? " " : "") + std::to_string(n) + "   GROUP " + static_cast<char>('A' + 20 - n));
    for (std::string& r : out) r.erase(0, r.find_first_not_of(' '));
    return out;
  };
  ASSERT_TRUE(found.open);
  EXPECT_EQ(filled(found), rows(8, 20)) << "GROUP C is number 18: the last page";
  EXPECT_EQ(found.bar, 11);
  EXPECT_EQ(BrowseTest::trim(locator), "GROUP C");
  EXPECT_EQ(filled(again), rows(8, 20));
  EXPECT_EQ(again.bar, 12);
}

// On the lists with a locator the cursor stands at the end of the locator's text. Leaving
// a form opened from the list (saved, left with Esc, or a delete confirmed) shows it there
// again at once, before any key is typed (it used to stay hidden until the next key); so
// does leaving the window of the return labels' F10.
TEST_F(BrowseLocatorTest, TheCursorIsBackOnTheLocatorAsSoonAsAFormIsLeft) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    bool returns_only = false;
  };
  const Case cases[] = {{"saved", {keys::kEnter, keys::kCtrlEnter}},
                        {"left with Esc", {keys::kEnter, keys::kEsc}},
                        {"deleted", {keys::kDel, keys::kEnter}},
                        {"labels not printed", {keys::kF10, keys::kEsc}, true}};
  for (const bool addresses : {true, false}) {
    for (const Case& c : cases) {
      if (addresses && c.returns_only) continue;
      SCOPED_TRACE(std::string(addresses ? "address list, " : "return address list, ") + c.what);
      if (addresses)
        open_addresses();
      else
        open_returns();
      auto where = std::make_shared<std::pair<int, int>>();
      at_this_point([where](platform::MemTerminal& t) {
        ASSERT_TRUE(t.screen().cursor_visible) << t.dump();
        *where = {t.screen().cursor_row, t.screen().cursor_col};
      });
      for (uint16_t k : c.keys) key(k);
      at_this_point([where](platform::MemTerminal& t) {
        EXPECT_TRUE(t.screen().cursor_visible) << t.dump();
        EXPECT_EQ(std::make_pair(t.screen().cursor_row, t.screen().cursor_col), *where);
      });
      leave();
      EXPECT_EQ(run(), 0);
      EXPECT_EQ(term.script_left(), 0u);
    }
  }
}

}  // namespace
}  // namespace tagset::app::testing
