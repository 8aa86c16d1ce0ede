// The browse lists where the file is not as simple as a page of distinct keys: many
// equal names across page boundaries, a record that another station deletes while it
// is on the page, and the page the lists come back to after printing from them.
#include <string>
#include <vector>

#include "app/globals.h"
#include "browse_fixture.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "form_fixture.h"

namespace tagset::app::testing {
namespace {

using Names = std::vector<std::string>;
using files::testing::Station;

class ReviewBrowse : public BrowseHelpers<FormFixture> {
 protected:
  // The address list row of the n-th SMITH (told apart by the phone number).
  static std::string smith(int n) {
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    return "SMITH                           (555)111-00" + nn;
  }
  static Names smiths(int first, int last) {
    Names out;
    for (int n = first; n <= last; ++n) out.push_back(smith(n));
    return out;
  }
};

// Equal names are kept in the order they were added; paging and scrolling must
// neither skip nor repeat one of them where a page ends among them.
TEST_F(ReviewBrowse, PagingThroughEqualNamesShowsEveryOneOnce) {
  {
    Seed seed;
    for (int n = 1; n <= 30; ++n) seed.person("SMITH", 5551110000.0 + n);
  }
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int first, last, bar;
  };
  const std::vector<Case> cases = {
      {"PgDn", {keys::kPgDn}, 12, 22, 1},
      {"PgDn twice reaches the end", {keys::kPgDn, keys::kPgDn}, 20, 30, 11},
      {"PgDn then PgUp", {keys::kPgDn, keys::kPgUp}, 1, 11, 1},
      {"Ctrl-PgDn then PgUp", {keys::kCtrlPgDn, keys::kPgUp}, 9, 19, 11},
      {"Down past the last line", {keys::kEnd, keys::kDown, keys::kDown}, 3, 13, 11},
      {"Up past the top of the last page", {keys::kCtrlPgDn, keys::kHome, keys::kUp, keys::kUp}, 18, 28, 1},
  };
  std::vector<ListShot*> shots;
  open_addresses();
  for (const Case& c : cases) {
    for (uint16_t k : c.keys) key(k);
    shots.push_back(&shot(kAddressList));
    key(keys::kCtrlPgUp);
    key(keys::kHome);
  }
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(shots[i]->open) << c.what;
    EXPECT_EQ(shots[i]->rows, smiths(c.first, c.last)) << c.what;
    EXPECT_EQ(shots[i]->bar, c.bar) << c.what;
  }
}

// Another station deletes the record at the edge of the page; moving on from that edge
// must still show the record next to it, not skip over it.
TEST_F(ReviewBrowse, MovingOnFromARowDeletedElsewhereSkipsNoRecord) {
  struct Case {
    const char* what;
    std::vector<uint16_t> before;  // the page is set up
    int deleted;                   // then another station deletes this category
    std::vector<uint16_t> after;
    int first, last;  // the numbers shown on the page's first and last rows
  };
  const std::vector<Case> cases = {
      {"Down past the last row", {keys::kEnd}, 13, {keys::kDown}, 2, 14},
      {"PgDn", {}, 13, {keys::kPgDn}, 14, 26},
      {"Up past the first row", {keys::kCtrlPgDn, keys::kHome}, 18, {keys::kUp}, 17, 29},
      {"PgUp", {keys::kCtrlPgDn}, 18, {keys::kPgUp}, 5, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Seed seed;
      for (int n = 1; n <= 30; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
    }
    open_categories();
    for (uint16_t k : c.before) key(k);
    const int deleted = c.deleted;
    at_this_point([deleted](platform::MemTerminal&) {
      other_station([deleted](Station& s) {
        s.set(s.cat.cat_no, static_cast<int16_t>(deleted));
        ASSERT_EQ(s.run([&] { files::GET(s.cat.file, s.cat.cat_key); }), 0);
        ASSERT_EQ(s.run([&] { files::DELETE(s.cat.file); }), 0);
      });
    });
    for (uint16_t k : c.after) key(k);
    ListShot& after = shot(kCategoryFile);
    leave();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    ASSERT_TRUE(after.open);
    ASSERT_EQ(after.rows.size(), 13u);
    EXPECT_EQ(after.rows.front(), numbered(c.first, c.first).front());
    EXPECT_EQ(after.rows.back(), numbered(c.last, c.last).front());
    remove_files();
  }
}

// The lookup list opened on a name that no category has (no current record): the page
// shows the names from the next one on, with the bar on it.
TEST_F(ReviewBrowse, LookupFromANameNotOnFileStartsAtTheNextName) {
  struct Case {
    const char* name;
    const char* first;  // the page's first name
    int bar;
  };
  const Case cases[] = {{"GROUP H2", "GROUP I", 1}, {"GROUP M", "GROUP I", 5}, {"GROUP A", "GROUP A", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 20; ++i) seed_category(i + 1, std::string("GROUP ") + static_cast<char>('A' + i));
    ListShot& s = shot(kCategoryList);
    key(keys::kEsc);
    const std::string name = c.name;
    EXPECT_EQ(drive([&name] {
                clear(G.categories.record);
                put(G.categories.cat_no, 99);
                files::GET(G.categories.file, G.categories.cat_key);  // not found: no current record
                put(G.categories.category, name);
                put(G.action, 4);
                invoke_procedure(G.proc.CAT_LIST);
              }),
              0);
    EXPECT_EQ(term.script_left(), 0u);
    ASSERT_TRUE(s.open);
    EXPECT_EQ(s.rows.front(), c.first);
    EXPECT_EQ(s.bar, c.bar);
    EXPECT_EQ(action_after, 4);
    remove_files();
  }
}

// A file shorter than a page: the paging keys read nothing new and keep its records
// on the page, in place.
TEST_F(ReviewBrowse, PagingKeysOnAFileShorterThanAPageKeepItsRecords) {
  {
    Seed seed;
    for (int n = 1; n <= 5; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int bar;
  };
  const std::vector<Case> cases = {
      {"PgDn: the end is reached at once", {keys::kPgDn}, 5},
      {"Ctrl-PgDn", {keys::kCtrlPgDn}, 5},
      {"Down at the last record", {keys::kEnd, keys::kDown}, 5},
      {"PgUp", {keys::kDown, keys::kPgUp}, 1},
      {"Up at the first record", {keys::kUp}, 1},
  };
  std::vector<ListShot*> shots;
  open_categories();
  for (const Case& c : cases) {
    for (uint16_t k : c.keys) key(k);
    shots.push_back(&shot(kCategoryFile));
    key(keys::kHome);
  }
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(shots[i]->open) << cases[i].what;
    EXPECT_EQ(filled(*shots[i]), numbered(1, 5)) << cases[i].what;
    EXPECT_EQ(shots[i]->rows.front(), numbered(1, 1).front()) << cases[i].what;
    EXPECT_EQ(shots[i]->bar, cases[i].bar) << cases[i].what;
  }
}

// F10 prints the highlighted return address; the list then shows the same page with
// the bar where it was.
TEST_F(ReviewBrowse, AfterReturnLabelsTheListShowsTheSamePage) {
  {
    Seed seed;
    for (char c = 'A'; c <= 'T'; ++c) seed.return_address(std::string(1, c) + " OFFICE");
  }
  open_returns();
  keys_({keys::kPgDn, keys::kUp, keys::kUp});  // H..T on the page, the bar from T up to R
  ListShot& before = shot(kReturnList);
  key(keys::kF10);
  type("1");
  key(keys::kEnter);
  term.push_idle(1000);
  ListShot& after = shot(kReturnList);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(after.rows, before.rows);
  EXPECT_EQ(after.bar, before.bar);
  EXPECT_EQ(filled(after).front(), "H OFFICE");
  EXPECT_NE(printer.text().find("R OFFICE"), std::string::npos) << printer.text();
}

// The same for the category list printed with F10 from the category file.
TEST_F(ReviewBrowse, AfterTheCategoryListTheCategoryFileShowsTheSamePage) {
  {
    Seed seed;
    for (int n = 1; n <= 20; ++n) seed.category(n, "CATEGORY " + std::to_string(n));
  }
  open_categories();
  keys_({keys::kPgDn, keys::kDown});
  ListShot& before = shot(kCategoryFile);
  key(keys::kF10);
  term.push_idle(1000);
  ListShot& after = shot(kCategoryFile);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(after.rows, numbered(8, 20));
  EXPECT_EQ(after.rows, before.rows);
  EXPECT_EQ(after.bar, before.bar);
}

// A category deleted by another station while it is highlighted in the lookup list:
// Enter finds nothing to choose, so the list stays (rebuilt without it) and nothing
// is printed for it.
TEST_F(ReviewBrowse, EnterOnACategoryDeletedElsewhereChoosesNothing) {
  seed_category(3, "FRIENDS");
  seed_category(4, "WORK");
  seed_name("SMITH, JOHN", "1 MAIN ST", 4);
  start_program();
  keys_({keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter});  // PRINT LABELS
  type("50");
  key(keys::kEnter);  // no such category: the list, FRIENDS then WORK
  key(keys::kDown);   // the bar on WORK
  at_this_point([](platform::MemTerminal&) {
    other_station([](Station& s) {
      s.set(s.cat.cat_no, int16_t{4});
      ASSERT_EQ(s.run([&] { files::GET(s.cat.file, s.cat.cat_key); }), 0);
      ASSERT_EQ(s.run([&] { files::DELETE(s.cat.file); }), 0);
    });
  });
  key(keys::kEnter);
  ListShot& after = shot(kCategoryList);
  key(keys::kEsc);  // back to the number
  bool& window = showing("SELECT CATEGORY FOR LABELS");
  keys_({keys::kEsc, keys::kCtrlEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_TRUE(after.open);
  EXPECT_EQ(filled(after), (Names{"FRIENDS"}));
  EXPECT_TRUE(window);
  EXPECT_TRUE(printer.bytes().empty()) << printer.text();
}

// Enter on a person deleted elsewhere opens no form; the page is rebuilt without them.
TEST_F(ReviewBrowse, EnterOnAPersonDeletedElsewhereOpensNoForm) {
  {
    Seed seed;
    for (int n = 1; n <= 30; ++n) seed.person("SMITH", 5551110000.0 + n);
  }
  open_addresses();
  keys_({keys::kPgDn, keys::kDown});  // 12..22, bar on 13
  at_this_point([](platform::MemTerminal&) {
    other_station([](Station& s) {
      s.run([&] { files::SET(s.names.name_key); });
      for (int i = 0; i < 13; ++i) ASSERT_EQ(s.run([&] { files::NEXT(s.names.file); }), 0);
      ASSERT_EQ(s.run([&] { files::DELETE(s.names.file); }), 0);
    });
  });
  key(keys::kEnter);
  bool& form = showing("ADDRESS ENTRY FORM");
  ListShot& after = shot(kAddressList);
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(form);
  ASSERT_TRUE(after.open);
  EXPECT_EQ(filled(after).size(), 11u);
  for (const std::string& row : after.rows) EXPECT_NE(row, smith(13));
  EXPECT_EQ(people().size(), 29u);
}

}  // namespace
}  // namespace tagset::app::testing
