// Opening screens: placement, texts, colours, repeat groups, nesting; display statements.
#include "screen/screens.h"
#include "screen/statements.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

using DisplayTest = ScreenTest;

struct Placement {
  const char* name;
  // The automatic cases set row, column and width of this area, because a window without a given
  // position is placed against it.
  int area_row, area_col, area_cols;  // the current area when the window opens
  int h, w;
  int given_row, given_col;  // 0: not given
  int top, left;
};

class WindowPlacement : public ScreenTest, public ::testing::WithParamInterface<Placement> {};

// Builds one window, sets the current area by hand and lets open_screen choose the position from
// it. The area must be in place before open_screen, since that call fixes the window's row and
// column.
TEST_P(WindowPlacement, FollowsTheCurrentArea) {
  const Placement& p = GetParam();
  ScreenBuilder s(b);
  s.window(p.h, p.w).at(p.given_row, p.given_col).colour(0x1E);
  const Operand id = s.end();
  Display& d = state().display;
  d.row = p.area_row, d.col = p.area_col, d.cols = p.area_cols;
  open_screen(id);
  EXPECT_EQ(current_screen()->row, p.top);
  EXPECT_EQ(current_screen()->col, p.left);
  EXPECT_EQ(attr(p.top, p.left), 0x1E);
  // With the check above this covers two opposite corners, so the fill must have the full size: in
  // "below_right" the window is 4 by 20 at 6, 16, and its last cell is 9, 35.
  EXPECT_EQ(attr(p.top + p.h - 1, p.left + p.w - 1), 0x1E);
}

// Rows are tried below the area, then above, then centred: from row 5 the window opens at 6; from
// row 20 with 8 rows it goes to 12 = 20 - 8; 20 rows at row 10 fit neither way and start at 3.
// Columns start after the area, 10 + 6 = 16, move left when 75 + 20 passes column 80, and are
// centred at 31 when neither side has room. A given position wins while it fits; row 22 with 7
// rows would end at 28, so the window moves up to 14.
INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacement,
                         ::testing::Values(Placement{"below_right", 5, 10, 6, 4, 20, 0, 0, 6, 16},
                                           Placement{"above", 20, 10, 6, 8, 20, 0, 0, 12, 16},
                                           Placement{"centred_rows", 10, 10, 6, 20, 20, 0, 0, 3, 16},
                                           Placement{"left_of_field", 5, 70, 5, 4, 20, 0, 0, 6, 51},
                                           Placement{"centred_cols", 5, 10, 60, 4, 20, 0, 0, 6, 31},
                                           Placement{"given", 5, 10, 6, 7, 50, 10, 16, 10, 16},
                                           Placement{"given_row_too_low", 5, 10, 6, 7, 50, 22, 16, 14, 16}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(DisplayTest, RunLengthTextsAndBoxes) {
  ScreenBuilder s(b);
  s.full().colour(0x07);
  // With the flag on, FFh starts a run of character and count. Here 22h is 34, so the line is 1 +
  // 34 + 1 = 36 columns wide, and the check reads 37 to see that the run stops there.
  s.stored_text(2, 1, {0xC9, 0xFF, 0xCD, 0x22, 0xBB}, true);
  s.stored_text(3, 1, {'A', 0xFF, '-', 0x00, 'B'}, true);  // a run of 0 draws nothing
  s.stored_text(4, 1, {'x', 0xFF, 'y'}, false);            // without the flag FFh is a character
  // Row, column, height and width: rows 10 to 12 and columns 10 to 15, with the four inner cells
  // of row 11 left blank.
  s.box(10, 10, 3, 6, false);
  open_screen(s.end());
  EXPECT_EQ(row(2, 1, 37), "\xC9" + std::string(34, '\xCD') + "\xBB ");
  EXPECT_EQ(row(3, 1, 3), "AB ");
  EXPECT_EQ(row(4, 1, 3), "x\xFFy");
  EXPECT_EQ(row(10, 10, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(row(11, 10, 6), "\xB3    \xB3");
  EXPECT_EQ(row(12, 10, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(DisplayTest, ColoursFromAreasFlagsAndForcing) {
  // The forced foreground is 1Eh on purpose: it exceeds the 4 bits of a foreground, and bit 4 has
  // to come out as blink.
  const Operand fg = b.short_const(0x1E), bg = b.short_const(2);
  ScreenBuilder s(b);
  s.full().colour(0x17);
  s.colour_area(5, 5, 2, 10, 0x4E);
  s.colour_area(5, 30, 2, 10, 0x2F, kFlagUnder);  // keeps the colour under it
  s.text(5, 6, "AREA");                           // takes the area's colour
  s.text(8, 6, "PLAIN");                          // takes the screen colour
  s.text(9, 6, "OWN", colour_of(0x31, kFlagBright | kFlagReverse));
  const Operand designed = s.end();
  ScreenBuilder w(b);
  w.window(3, 10).at(1, 1).colour(0x70);
  w.text(1, 1, "X", colour_of(0x0C));
  const Operand forced = w.end();
  open_screen(designed);
  EXPECT_EQ(attr(5, 6), 0x4E);
  // The last cell of the area: 2 rows from 5 and 10 columns from 5 end at 6, 14.
  EXPECT_EQ(attr(6, 14), 0x4E);
  EXPECT_EQ(attr(5, 30), 0x17);
  EXPECT_EQ(attr(8, 6), 0x17);
  // Reverse swaps the nibbles, 0x31 to 0x13, and bright then sets bit 3, which gives 0x1B.
  EXPECT_EQ(attr(9, 6), 0x1B);

  // A forced colour replaces every designed colour until it is switched off.
  set_colour(fg, bg, kOmitted);
  open_screen(forced);
  EXPECT_EQ(attr(1, 1), 0xAE);  // 0x0E, blink from bit 4, background 2
  // The window is closed and opened again because its colours are worked out while it is drawn.
  close_screen();
  set_colour(kOmitted, kOmitted, kOmitted);
  open_screen(forced);
  EXPECT_EQ(attr(1, 1), 0x0C);
  // The text's own colour covers just its one character; the next cell has the window's colour.
  EXPECT_EQ(attr(1, 2), 0x70);
}

TEST_F(DisplayTest, RemappingUsesEachNibbleAndMonochromeReduces) {
  ScreenBuilder s(b);
  s.full().colour(0x9C);  // blink, background 1, foreground 12
  s.text(1, 1, "A");
  const Operand id = s.end();
  state().display.remap[0x0C] = 0x0A;
  state().display.remap[0x09] = 0x03;  // the high nibble with blink is index 9
  open_screen(id);
  // Foreground 12 maps to 10 and the high nibble 9 maps to 3, so 0x9C becomes 0x3A.
  EXPECT_EQ(attr(1, 1), 0x3A);
  // The table goes back to identity so that the monochrome result does not depend on the remapping
  // above.
  state().display.remap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  state().display.mono = true;
  open_screen(id);
  EXPECT_EQ(attr(1, 1), 0x8F);  // bright on dark: normal, bright and blink kept
}

// The two windows overlap: the first covers rows 4 to 8 and columns 4 to 23, the second starts
// inside it at 6, 6. Closing the second must therefore bring back cells of the first, not of the
// full screen.
TEST_F(DisplayTest, NestedWindowsRestoreInReverseOrder) {
  ScreenBuilder base(b);
  base.full().colour(0x07);
  base.text(5, 5, "UNDERNEATH");
  const Operand full = base.end();
  ScreenBuilder w1(b);
  w1.window(5, 20).at(4, 4).colour(0x1F);
  w1.text(1, 1, "ONE");
  const Operand one = w1.end();
  ScreenBuilder w2(b);
  w2.window(5, 20).at(6, 6).colour(0x2F);
  w2.text(1, 1, "TWO");
  const Operand two = w2.end();

  open_screen(full);
  open_screen(one);
  open_screen(two);
  EXPECT_EQ(row(4, 4, 3), "ONE");
  EXPECT_EQ(row(6, 6, 3), "TWO");
  EXPECT_EQ(state().display.colour, 0x2F);
  close_screen();
  EXPECT_EQ(row(6, 6, 3), "   ");
  EXPECT_EQ(attr(6, 6), 0x1F);
  // Closing restores the current colour as well as the cells, so later output uses the colours of
  // the window now on top.
  EXPECT_EQ(state().display.colour, 0x1F);
  // Opened again so that two windows are on the stack when the full screen replaces them.
  open_screen(two);
  // A full screen closes every window first, restoring both saved areas.
  open_screen(full);
  EXPECT_EQ(state().stack.size(), 1u);
  EXPECT_EQ(row(5, 5, 10), "UNDERNEATH");
  EXPECT_EQ(attr(4, 4), 0x07);
}

// A window belongs to the area that was r.local_area when it opened. The test puts the caller's
// area back before close_screens_of, which must still find the callee's window and leave the
// caller's screen alone.
TEST_F(DisplayTest, ProcedureReturnClosesItsScreens) {
  Area callee{"CALLEE", false, {}, {}};
  AreaBuilder cb(callee);
  ScreenBuilder base(b);
  base.full().colour(0x07);
  base.text(3, 3, "CALLER");
  open_screen(base.end());
  ScreenBuilder w(cb);
  w.window(5, 20).at(2, 2).colour(0x4F);
  const Operand win = w.end();
  r.local_area = &callee;
  open_screen(win);
  r.local_area = &local;
  // The window covers rows 2 to 6 from column 2, so the caller's text at 3, 3 is hidden until it
  // closes.
  EXPECT_EQ(attr(3, 3), 0x4F);
  r.ui.close_screens_of(&callee);
  EXPECT_EQ(state().stack.size(), 1u);
  EXPECT_EQ(row(3, 3, 6), "CALLER");
  r.ui.close_all_screens();
  EXPECT_EQ(current_screen(), nullptr);
}

TEST_F(DisplayTest, EntriesHoldTheirValuesOnTheDisplay) {
  const Operand index = b.byte_var(1);
  const Operand name = b.string_var(8, "SMITH");
  const Operand num = b.short_var(7);
  const Operand pic2 = picture(app_numeric_picture(2));
  ScreenBuilder s(b);
  s.full().colour(0x07);
  const Operand plain = s.blank(2, 5, 20, colour_of(0x1F));
  // Three instances, each one row below the last, so they lie on rows 5, 6 and 7. The variable
  // index selects the one that a read or write of cell or shown refers to.
  s.repeat(3, 1, 1, 0, index);
  const Operand cell = s.blank(5, 5, 6);
  const Operand shown = s.display(5, 20, pic2);
  s.end_repeat();
  open_screen(s.end());
  EXPECT_EQ(row(2, 5, 20), std::string(20, ' '));

  put(plain, "ABC");
  EXPECT_EQ(row(2, 5, 21), "ABC" + std::string(18, ' '));
  EXPECT_EQ(attr(2, 7), 0x1F);
  EXPECT_EQ(get_text(plain), "ABC" + std::string(17, ' '));

  for (int i = 1; i <= 3; ++i) {
    // The index has to be set before the assignments, as they go to the instance it names at that
    // moment.
    put(index, i);
    let(cell, name);
    put(num, 10 * i + 1);
    let(shown, num);
  }
  EXPECT_EQ(row(5, 5, 6), "SMITH ");
  EXPECT_EQ(row(7, 5, 6), "SMITH ");
  EXPECT_EQ(row(6, 20, 2), "21");
  put(index, 2);
  // The variable num holds 31 by now, so 21 can only have come from the second instance on the
  // display.
  EXPECT_EQ(get_long(shown), 21);
  put(index, 9);  // out of range: the first instance
  EXPECT_EQ(get_long(shown), 11);
}

TEST_F(DisplayTest, BlankScrollAndShowValue) {
  auto k = [&](int v) { return b.short_const(static_cast<int16_t>(v)); };
  const Operand one = k(1), two = k(2), four = k(4), five = k(5), minus = k(-1), n42 = k(42);
  const Operand hi = b.string_const("HI"), pic3 = picture(app_numeric_picture(3));
  ScreenBuilder s(b);
  s.full().colour(0x07);
  for (int i = 1; i <= 4; ++i) s.text(i, 1, std::string(1, static_cast<char>('0' + i)) + "LINE");
  open_screen(s.end());
  // Row, column, rows, columns and the number of lines: a positive count moves the 4 by 5 block up
  // and blanks its bottom row, a negative one moves it down and blanks the top.
  scroll_area(one, one, four, five, one);
  EXPECT_EQ(row(1, 1, 5), "2LINE");
  EXPECT_EQ(row(3, 1, 5), "4LINE");
  EXPECT_EQ(row(4, 1, 5), "     ");
  scroll_area(one, one, four, five, minus);
  EXPECT_EQ(row(1, 1, 5), "     ");
  EXPECT_EQ(row(2, 1, 5), "2LINE");
  // One row of two columns at 2, 1, so "2LINE" loses its first two characters.
  blank_area(two, one, one, two);
  EXPECT_EQ(row(2, 1, 5), "  INE");
  show_value(five, two, n42, pic3);
  EXPECT_EQ(row(5, 2, 3), " 42");
  show_value(five, two, hi, kOmitted);
  // Without a picture the text takes its own length of 2, and the last digit of the earlier 42
  // stays in the third column.
  EXPECT_EQ(row(5, 2, 3), "HI2");
}

}  // namespace
}  // namespace tagset::screen::testing
