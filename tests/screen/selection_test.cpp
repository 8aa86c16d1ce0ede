// Point fields over repeat groups, menu fields and their neighbours, pause fields.
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/screens.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using namespace keys;

// A browse-like window: a placeholder, then a point field over 13 rows of which the
// first `filled` show a name.
class PointTest : public ScreenTest {
 protected:
  void build(int filled, uint16_t options = 0, int rows = 13, int cols = 1) {
    index = b.byte_var(1);
    ScreenBuilder s(b);
    s.window(16, 40).at(3, 10).colour(0x07);
    s.placeholder();
    s.repeat(rows, cols, 1, 12, index);
    s.point(2, 2, 1, 10, index, {.flags = options});
    cell = s.blank(2, 2, 10);
    s.end_repeat();
    open_screen(s.end());
    for (int i = 1; i <= filled; ++i) {
      put(index, i);
      put(cell, "ROW" + std::to_string(i));
    }
    put(index, 1);
    select_field_ref(2);
  }
  Operand index = kOmitted, cell = kOmitted;
};

TEST_F(PointTest, DownPastTheFilledRowsCompletesWithoutAChoice) {
  build(4);
  put(index, 4);
  term.push_key(kDown);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(last_key(), 269);
  EXPECT_EQ(get_long(index), 4);  // the bar stays on row 4
}

TEST_F(PointTest, MovesSkipBlankRows) {
  build(4);
  term.push_keys({kEnd});
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(3 + 4, 11), 0x70); });  // bar on row 4
  term.push_keys({kHome, kDown});
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(3 + 2, 11), 0x70); });
  term.push_key(kEnter);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(selected_entry(), 2);
  EXPECT_EQ(get_long(index), 2);
  EXPECT_EQ(attr(5, 11), 0x07);  // the bar is gone
}

TEST_F(PointTest, KeysThatChooseAndKeysThatLeave) {
  struct Case {
    std::initializer_list<uint16_t> keys;
    int field, selected;
  } cases[] = {{{'S'}, 2, 3},          {{kPgDn}, 2, 3}, {{kDel}, 2, 3}, {{kEsc}, 1, 0}, {{kShiftTab, kEnter}, 2, 2},
               {{kUp, kUp, kUp}, 2, 0}};
  build(4);
  for (const Case& c : cases) {
    put(index, 3);
    select_field_ref(2);
    term.push_keys(c.keys);
    EXPECT_EQ(accept_field(), c.field) << *c.keys.begin();
    EXPECT_EQ(selected_entry(), c.selected) << *c.keys.begin();
    EXPECT_EQ(term.script_left(), 0u);
  }
}

TEST_F(PointTest, WrapAndColumns) {
  build(6, kOptWrap, 3, 2);  // two columns of three rows, all filled
  put(index, 3);
  term.push_keys({kDown});  // wraps to the top of the same column
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(4, 11), 0x70); });
  term.push_keys({kRight});  // row 1 of the second column: instance 4
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(4, 23), 0x70); });
  term.push_keys({kRight, kEnter});  // round to the first column
  accept_field();
  EXPECT_EQ(selected_entry(), 1);
}

TEST_F(PointTest, AnEmptyListCompletesAtOnceAndIsPassedGoingBack) {
  build(0);
  EXPECT_EQ(accept_field(), 2);
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(term.reads(), 0);
}

class MenuTest : public ScreenTest {
 protected:
  Operand choice = kOmitted;
  // Three items on one row, then one below the middle.
  void build(uint16_t options = 0) {
    choice = b.string_var(8);
    ScreenBuilder s(b);
    s.full().colour(0x07);
    s.placeholder();
    s.menu(choice, {.flags = options})
        .item(5, 10, " ADD ")
        .item(5, 20, " CHANGE ")
        .item(5, 30, " QUIT ", {.key = 'X'})
        .item(7, 20, " LIST ");
    open_screen(s.end());
    select_field_ref(2);
  }
  int run(std::initializer_list<uint16_t> ks, std::string_view start = "") {
    put(choice, start);
    term.push_keys(ks);
    select_field_ref(2);
    return accept_field();
  }
};

TEST_F(MenuTest, NeighboursAndWrapRound) {
  build();
  struct Case {
    std::initializer_list<uint16_t> keys;
    int item;
  } cases[] = {
      {{kEnter}, 1},
      {{kRight, kEnter}, 2},
      {{kLeft, kEnter}, 3},  // no item to the left: round to the farthest right
      {{kRight, kRight, kRight, kEnter}, 1},
      {{kDown, kEnter}, 4},  // the item below overlapping " ADD " is nearest: LIST
      {{kRight, kDown, kUp, kEnter}, 2},
      {{kEnd, kEnter}, 4},
      {{kEnd, kShiftTab, kEnter}, 3},  // Tab and Shift-Tab go in table order
      {{kEnd, kHome, kEnter}, 1},
      {{'c', kEnter}, 2},  // letters by the first non-blank character
      {{'x', kEnter}, 3},  // or the item's own choice key
  };
  for (const auto& c : cases) {
    run(c.keys);
    EXPECT_EQ(selected_entry(), c.item);
  }
  EXPECT_EQ(get_text(choice), " QUIT   ");  // the item's text
  EXPECT_EQ(term.bells(), 0);
  run({'z', kEnter});
  EXPECT_EQ(term.bells(), 1);
}

TEST_F(MenuTest, LeavingTheMenuWithAndWithoutWrap) {
  build();
  EXPECT_EQ(run({kUp}), 1);  // no item above: backward, to the placeholder
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(run({kEnd, kDown}), 2);  // no item below: forward without a choice
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(run({kEnd, kTab}), 2);
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(run({kShiftTab}), 1);
  EXPECT_EQ(selected_entry(), 0);
}

TEST_F(MenuTest, WrapOptionAndChooseAtOnce) {
  build(kOptWrap | kOptChooseAtOnce);
  run({kEnd, kTab, kEnter});  // Tab past the last wraps to the first
  EXPECT_EQ(selected_entry(), 1);
  run({kShiftTab, kEnter});  // and Shift-Tab before the first to the last
  EXPECT_EQ(selected_entry(), 4);
  run({'l'});
  EXPECT_EQ(selected_entry(), 4);
  run({kEnd, kDown});  // with wrap, Down off the bottom chooses
  EXPECT_EQ(selected_entry(), 4);
  // The bar starts on the item whose text is the variable's value.
  run({kEnter}, "CHANGE");
  EXPECT_EQ(selected_entry(), 2);
}

TEST_F(MenuTest, AlertEnterChoosesNothing) {
  build();
  add_alert(kCtrlEsc, kCtrlEsc);
  run({kCtrlEsc}, "KEEP");
  EXPECT_EQ(selected_entry(), 0);
  EXPECT_EQ(clip(get_text(choice)), "KEEP");
  EXPECT_EQ(last_key(), kCtrlEsc);
}

TEST_F(ScreenTest, PauseFieldShowsItsTextUntilAKey) {
  const Operand msg = b.string_var(12, "Please Wait");
  ScreenBuilder s(b);
  s.full().colour(0x07);
  s.text(3, 5, "UNDER");
  s.pause(3, 5, msg);
  open_screen(s.end());
  term.push_hook([](platform::MemTerminal& t) { EXPECT_EQ(t.text(3, 5, 11), "Please Wait"); });
  term.push_key('q');
  EXPECT_EQ(accept_field(), 1);
  EXPECT_EQ(row(3, 5, 6), "UNDER ");
}

}  // namespace
}  // namespace tagset::screen::testing
