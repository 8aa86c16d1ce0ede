// Help windows: files of both formats, placement, hot spots, links, history, messages.
#include "screen/help.h"

#include <cstdlib>

#include "platform/bytes.h"
#include "screen/entries.h"
#include "screen/fields.h"
#include "screen/help_file.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using namespace keys;

// A topic of h x w cells showing `text` on its first row, in 0x3F.
HelpTopic topic(std::string name, int h, int w, std::string_view text) {
  HelpTopic t;
  t.name = std::move(name);
  t.height = h;
  t.width = w;
  t.chars.assign(static_cast<size_t>(h * w), ' ');
  t.attrs.assign(static_cast<size_t>(h * w), 0x3F);
  std::copy(text.begin(), text.end(), t.chars.begin());
  return t;
}

HotSpot spot(int row, int col, int length, char letter, std::string target) {
  return HotSpot{row, col, length, 0x3F, 0x4E, static_cast<uint8_t>(letter), std::move(target)};
}

class HelpTest : public ScreenTest {
 protected:
  HelpTest() {
    // A form with one field at row 5, column 10 (width 6); its own topic "FIELD".
    var = b.string_var(6, "VALUE");
    const Operand pic = picture(string_picture(6)), other = b.string_var(6);
    ScreenBuilder s(b);
    s.full().colour(0x07).help("FORM");
    s.text(20, 1, "BOTTOM LINE");
    s.entry(5, 10, var, pic, {.help = "field"});
    s.entry(6, 10, other, pic);
    screen_id = s.end();
    set_help_file("TAGHELP");
  }
  void write(const std::vector<HelpTopic>& topics) {
    std::string error;
    ASSERT_TRUE(write_help_file(topics, files.files["TAGHELP.HLP"], error)) << error;
  }

  Operand var = kOmitted, screen_id = kOmitted;
};

TEST_F(HelpTest, MessagesWhenThereIsNoHelp) {
  open_screen(screen_id);
  std::string seen;
  term.push_key(kF1);
  term.push_hook([&](platform::MemTerminal& t) { seen = trim_blanks(t.text(10, 21, 38)); });
  term.push_keys({kEsc, kEnter});
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(seen, "No help is available");
  EXPECT_EQ(row(10, 20, 40), std::string(40, ' '));  // the screen is back
  EXPECT_EQ(get_text(var), "VALUE ");
  EXPECT_EQ(term.bells(), 1);  // the error tone

  // Below the message, the folders that were looked in: the file's own, then the PATH's.
  const char* path = std::getenv("PATH");
  const std::string old_path = path != nullptr ? path : "";
  const std::string long_folder = "/" + std::string(90, 'x');
  ::setenv("PATH", ("/opt/a::/usr/bin/:" + long_folder).c_str(), 1);
  std::vector<std::string> box;
  select_field_ref(1);
  term.push_key(kF1);
  term.push_hook([&](platform::MemTerminal& t) {
    for (int row_no = 12; row_no <= 18; ++row_no) box.push_back(t.text(row_no, 2, 78));
  });
  term.push_keys({kEsc, kEnter});
  accept_field();
  ::setenv("PATH", old_path.c_str(), 1);
  const std::string side = "\xB3", line(76, '\xC4');
  auto padded = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  const std::vector<std::string> expected = {
      "\xDA" + line + "\xBF",
      side + padded("TAGHELP.HLP is in none of these folders:", 76) + side,
      side + padded("  .", 76) + side,
      side + padded("  /opt/a", 76) + side,
      side + padded("  /usr/bin", 76) + side,
      side + "  ..." + std::string(71, 'x') + side,
      "\xC0" + line + "\xD9",
  };
  EXPECT_EQ(box, expected) << dump();

  // A file whose signature is neither format's is no help either.
  files.files["TAGHELP.HLP"] = {0x12, 0x34, 0x10, 0, 0, 0, 0, 0};
  seen.clear();
  select_field_ref(1);
  term.push_key(kShiftF1);
  term.push_hook([&](platform::MemTerminal& t) { seen = trim_blanks(t.text(10, 21, 38)); });
  term.push_keys({kCtrlQ, kEnter});
  accept_field();
  EXPECT_EQ(seen, "No help is available");

  // Once loaded, a file that has gone is "cannot be found"; an unknown topic has its own text.
  write({topic("OTHER", 3, 10, "x")});
  select_field_ref(1);
  term.push_key(kF1);
  term.push_hook([&](platform::MemTerminal& t) { seen = trim_blanks(t.text(10, 21, 38)); });
  term.push_keys({kEnter, kEnter});
  accept_field();
  EXPECT_EQ(seen, "No help for this topic can be found");
  files.files.clear();
  select_field_ref(1);
  term.push_key(kF1);
  term.push_hook([&](platform::MemTerminal& t) { seen = trim_blanks(t.text(10, 21, 38)); });
  term.push_keys({kEsc, kEnter});
  accept_field();
  EXPECT_EQ(seen, "Help file cannot be found");
}

TEST_F(HelpTest, TopicsFollowTheFieldAndThenTheScreen) {
  write({topic("FIELD", 3, 20, "FIELD HELP"), topic("FORM", 3, 20, "FORM HELP")});
  open_screen(screen_id);
  std::string first, second;
  term.push_key(kF1);
  // Right of the field (column 10 + width 6), one row below it.
  term.push_hook([&](platform::MemTerminal& t) { first = t.text(6, 16, 10); });
  term.push_keys({kEsc, kEnter, kF1});
  term.push_hook([&](platform::MemTerminal& t) { second = t.text(7, 16, 9); });
  term.push_keys({kEsc, kEnter});
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(first, "FIELD HELP");
  EXPECT_EQ(second, "FORM HELP");
  EXPECT_EQ(row(6, 16, 10), std::string(10, ' '));
}

TEST_F(HelpTest, PlacementByTheCurrentArea) {
  struct Case {
    int row, col, width, h, w;
    bool fixed;
    int top, left;
  } cases[] = {
      {5, 10, 6, 3, 20, false, 6, 16},    // below and right of the field
      {24, 70, 6, 3, 20, false, 21, 50},  // above and left
      {5, 10, 6, 3, 75, false, 6, 4},     // too wide either side: centred on column 41
      {5, 10, 6, 3, 20, true, 2, 3},      // a fixed position
  };
  for (const Case& c : cases) {
    HelpTopic t = topic("T", c.h, c.w, "TOP");
    t.fixed = c.fixed, t.row = 2, t.col = 3;
    write({t});
    set_help_file("TAGHELP");
    Display& d = state().display;
    d.row = c.row, d.col = c.col, d.cols = c.width;
    std::string seen;
    term.push_hook([&](platform::MemTerminal& m) { seen = m.text(c.top, c.left, 3); });
    term.push_key(kEsc);
    show_help("T");
    EXPECT_EQ(seen, "TOP") << c.row << "," << c.col << " " << c.w;
  }
}

TEST_F(HelpTest, HotSpotsLinksAndHistory) {
  HelpTopic a = topic("A", 4, 30, "TOPIC A");
  a.spots = {spot(2, 2, 5, 'B', "B"), spot(3, 2, 5, 'C', "C"), spot(3, 10, 5, 'N', "NOWHERE")};
  HelpTopic bt = topic("B", 3, 30, "TOPIC B");
  HelpTopic c = topic("C", 3, 30, "TOPIC C");
  c.single_link = true;
  c.spots = {spot(0, 0, 0, 0, "RETURN")};
  write({a, bt, c});
  state().display.row = 1, state().display.col = 1, state().display.cols = 1;
  const int top = 2, left = 2;  // below and right of the current area
  std::vector<std::string> seen;
  auto look = [&](int y, int x, int n) {
    term.push_hook([&, y, x, n](platform::MemTerminal& t) { seen.push_back(t.text(top + y, left + x, n)); });
  };
  auto highlighted = [&](int y, int x) {
    term.push_hook(
        [&, y, x](platform::MemTerminal& t) { seen.push_back(t.attr(top + y, left + x) == 0x4E ? "lit" : "dim"); });
  };
  highlighted(1, 1);     // the first hot spot is selected at first
  term.push_key(kF1);    // nothing followed yet: the bell
  term.push_key(kDown);  // the hot spot below
  highlighted(2, 1);
  term.push_key(kRight);  // and right of that one
  highlighted(2, 9);
  term.push_key('b');     // by its letter
  term.push_key(kEnter);  // follow to B
  look(0, 0, 7);
  term.push_key(kPgUp);  // back to A, with the spot chosen there remembered
  highlighted(1, 1);
  term.push_keys({kTab, kPgDn});  // PgDn follows like Enter: to C
  look(0, 0, 7);
  term.push_key(kEnter);  // C's single link is RETURN, which is no topic: help closes
  show_help("a");
  EXPECT_EQ(seen, (std::vector<std::string>{"lit", "lit", "lit", "TOPIC B", "lit", "TOPIC C"}));
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(row(top, left, 7), "       ");
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(HelpTest, HistoryKeepsTheLastHundredTopics) {
  // A and B lead to each other: after 105 links the window shows B (the 105th), and the
  // history holds the topics 5 to 104. 100 PgUps reach topic 5 (B); one more does nothing.
  HelpTopic a = topic("A", 3, 20, "TOPIC A"), bt = topic("B", 3, 20, "TOPIC B");
  a.single_link = bt.single_link = true;
  a.spots = {spot(0, 0, 0, 0, "B")};
  bt.spots = {spot(0, 0, 0, 0, "A")};
  write({a, bt});
  state().display.row = 1, state().display.col = 1, state().display.cols = 1;
  std::string seen;
  for (int i = 0; i < 105; ++i) term.push_key(kEnter);
  for (int i = 0; i < 101; ++i) term.push_key(kPgUp);
  term.push_hook([&](platform::MemTerminal& t) { seen = t.text(2, 2, 7); });
  term.push_key(kEsc);
  show_help("A");
  EXPECT_EQ(seen, "TOPIC B");
  EXPECT_EQ(term.bells(), 0);
}

// What was followed in one help window is not there for the next one: PgUp does
// nothing and F1 only rings, as in a window where nothing was followed yet.
TEST_F(HelpTest, EachWindowStartsWithAnEmptyHistory) {
  HelpTopic a = topic("A", 3, 20, "TOPIC A"), bt = topic("B", 3, 20, "TOPIC B"), c = topic("C", 3, 20, "TOPIC C");
  a.single_link = true;
  a.spots = {spot(0, 0, 0, 0, "B")};
  write({a, bt, c});
  state().display.row = 1, state().display.col = 1, state().display.cols = 1;
  term.push_keys({kEnter, kEsc});  // A, follow to B, close
  show_help("A");
  std::vector<std::string> seen;
  auto look = [&] { term.push_hook([&](platform::MemTerminal& t) { seen.push_back(t.text(2, 2, 7)); }); };
  term.push_key(kPgUp);
  look();
  term.push_key(kF1);
  look();
  term.push_key(kEsc);
  show_help("C");
  EXPECT_EQ(seen, (std::vector<std::string>{"TOPIC C", "TOPIC C"}));
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(term.script_left(), 0u);
}

// A topic record that cannot be shown as it is stored makes the help file unusable: the
// "cannot be found" message, and the screen is left as it was.
TEST_F(HelpTest, DamagedTopicsGiveTheUnusableFileMessage) {
  std::vector<uint8_t> good;
  {
    HelpTopic t = topic("T", 3, 10, "TEXT");
    t.spots = {spot(2, 2, 3, 'X', "T")};
    std::string error;
    ASSERT_TRUE(write_help_file({t}, good, error)) << error;
  }
  // The topic header starts at 6: +6 height, +7 width; its one hot spot at 17: row, column, length.
  auto patched = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    std::vector<uint8_t> f = good;
    for (auto [at, v] : bytes) f[at] = v;
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"100 x 20 (2000 cells, wider than the screen)", patched({{12, 20}, {13, 100}})},
      {"0 x 0", patched({{12, 0}, {13, 0}})},
      {"26 rows", patched({{12, 26}, {13, 5}})},
      {"text shorter than the size", patched({{12, 4}})},
      {"hot spot outside the window", patched({{17, 4}})},
      {"record cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      // Index at 7, topic ONE at FFFFFFF8h: the offset plus the header's size wraps.
      {"offset near 4 GB",
       {0xE0, 0x49, 0x07, 0, 0, 0, 0, 'O', 'N', 'E', ' ', ' ', ' ', ' ', ' ', 0xF8, 0xFF, 0xFF, 0xFF}},
  };
  cases[5].file.insert(cases[5].file.end(), good.end() - 12, good.end());  // keep the index entry
  put_u32(cases[5].file.data() + 2, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files["TAGHELP.HLP"] = c.file;
    set_help_file("TAGHELP");
    const std::string name = c.file.size() == 19 ? "ONE" : "T";
    std::string seen, around;
    term.push_hook([&](platform::MemTerminal& t) {
      seen = trim_blanks(t.text(10, 21, 38));
      for (int y = 1; y <= 25; ++y)
        if (y < 9 || y > 11) around += t.text(y, 1, 80);
    });
    term.push_key(kEsc);
    show_help(name);
    EXPECT_EQ(seen, "Help file cannot be found");
    EXPECT_EQ(trim_blanks(around), "") << "nothing but the message is drawn";
  }
}

TEST_F(HelpTest, FormatOneFilesAndUnderlyingCells) {
  // Format 1: header, one topic of 1 x 4 cells with a run unit, then the index.
  std::vector<uint8_t> f = {0xDE, 0x49, 0, 0, 0, 0};
  const uint32_t at = static_cast<uint32_t>(f.size());
  f.insert(f.end(), {6, 0, 0, 0, 0, 0, 1, 4, 0x85, 10, 0});  // fixed at row 5, column 10
  f.insert(f.end(), {'H', 0x1E, 0xFF, 'i', 0x2F, 3});
  put_u32(f.data() + 2, static_cast<uint32_t>(f.size()));
  f.insert(f.end(), {'O', 'N', 'E', ' ', ' ', ' ', ' ', ' '});
  f.insert(f.end(), {static_cast<uint8_t>(at), 0, 0, 0});
  files.files["TAGHELP.HLP"] = f;
  term.push_hook([](platform::MemTerminal& t) {
    EXPECT_EQ(t.text(5, 10, 4), "Hiii");
    EXPECT_EQ(t.attr(5, 10), 0x1E);
    EXPECT_EQ(t.attr(5, 13), 0x2F);
  });
  term.push_key(kEsc);
  show_help("one");

  // Format 2 cells flagged 20h show what is under the window.
  ScreenBuilder s(b);
  s.full().colour(0x07);
  s.text(1, 1, "ABC", colour_of(0x1C));
  open_screen(s.end());
  HelpTopic t = topic("UNDER", 1, 3, " x ");
  t.fixed = true, t.row = 1, t.col = 1;
  t.flags = {0x20 | 0x04, 0x20, 0};
  write({t});
  set_help_file("TAGHELP");
  term.push_hook([](platform::MemTerminal& m) {
    EXPECT_EQ(m.text(1, 1, 3), "Ax ");
    EXPECT_EQ(m.attr(1, 1), 0x1C | 0x08);
    EXPECT_EQ(m.attr(1, 2), 0x1C);
    EXPECT_EQ(m.attr(1, 3), 0x3F);
  });
  term.push_key(kEsc);
  show_help("UNDER");
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(HelpTest, MenuItemsMayHaveTopicsOfTheirOwn) {
  write({topic("ITEM", 3, 20, "ITEM HELP"), topic("MENU", 3, 20, "MENU HELP")});
  const Operand choice = b.string_var(6);
  ScreenBuilder s(b);
  s.full().help("MENU");
  s.menu(choice).item(3, 3, " ONE ").item(3, 12, " TWO ", {.help = "ITEM"});
  open_screen(s.end());
  std::vector<std::string> seen;
  auto look = [&] {
    term.push_hook([&](platform::MemTerminal& t) { seen.push_back(trim_blanks(t.text(4, 1, 80))); });
  };
  term.push_key(kF1);
  look();
  term.push_keys({kEsc, kRight, kF1});
  look();
  term.push_keys({kEsc, kEnter});
  accept_field();
  EXPECT_EQ(seen, (std::vector<std::string>{"MENU HELP", "ITEM HELP"}));
}

TEST_F(HelpTest, BlankTopicLetsF1ThroughToTheField) {
  const Operand v = b.string_var(4), pic = picture(string_picture(4));
  ScreenBuilder s(b);
  s.full();
  s.entry(1, 1, v, pic);
  open_screen(s.end());
  term.push_keys({kF1, kEnter});
  accept_field();
  EXPECT_EQ(last_key(), kEnter);
  EXPECT_EQ(term.bells(), 1);  // F1 was an ordinary (invalid) key for the field
}

}  // namespace
}  // namespace tagset::screen::testing
