// The row a terminal of 24 rows leaves out: a blank row, else a frame's line, never one
// the user needs (the cursor's, row 25, an input field's or a menu item's).
#include "screen/row_left_out.h"

#include "screen/screens.h"
#include "screen_fixture.h"

namespace tagset::screen::testing {
namespace {

// A display drawn from up to 25 lines of text (code page 437 bytes); missing lines are
// framed blank rows ("║   ...   ║").
platform::Screen drawn(std::initializer_list<std::pair<int, std::string>> lines) {
  platform::Screen s;
  for (int r = 1; r <= platform::kRows; ++r) {
    s.cells[r - 1][0].ch = s.cells[r - 1][79].ch = 0xBA;
  }
  for (const auto& [row, text] : lines) {
    for (int c = 0; c < platform::kCols; ++c)
      s.cells[row - 1][c].ch = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
  }
  return s;
}

// Every row holds text but those listed.
platform::Screen full_but(std::initializer_list<std::pair<int, std::string>> lines) {
  platform::Screen s = drawn({});
  for (int r = 1; r <= platform::kRows; ++r)
    for (int c = 2; c < 10; ++c) s.cells[r - 1][c].ch = static_cast<uint8_t>('A' + r - 1);
  for (const auto& [row, text] : lines)
    for (int c = 0; c < platform::kCols; ++c)
      s.cells[row - 1][c].ch = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
  return s;
}

KeptRows keep(std::initializer_list<int> rows) {
  KeptRows k;
  for (int r : rows) k.set(static_cast<size_t>(r));
  return k;
}

const std::string kTopLine = "\xC9" + std::string(78, '\xCD') + "\xBB";          // ╔══╗
const std::string kTitledLine = "\xC9\xCD\xCD Title \xCD\xCD\xBB";                 // ╔══ Title ══╗
const std::string kBlocks = " \xDC\xDC\xDC\xDC \xB0\xB1\xB2 \xC4\xC4\xC4";          // ▄▄▄▄ ░▒▓ ───

TEST(RowLeftOut, ChoosesABlankRowThenAFrameLineThenAnyRowThatNeedNotStay) {
  struct Case {
    const char* what;
    platform::Screen screen;
    KeptRows kept;
    int before, chosen;
  };
  const Case cases[] = {
      {"the topmost framed blank row", full_but({{4, "\xBA"}, {9, ""}}), {}, 0, 4},
      {"the row left out before, while it stays blank", full_but({{4, "\xBA"}, {9, ""}}), {}, 9, 9},
      {"not the row before once it holds text", full_but({{4, ""}}), {}, 7, 4},
      {"a blank row that must stay is passed over", full_but({{4, ""}, {9, ""}}), keep({4}), 4, 9},
      {"a frame's top line when no row is blank", full_but({{6, kTitledLine}, {12, kTopLine}, {20, kBlocks}}), {}, 0,
       12},
      {"row 25 never, however blank", full_but({{3, kBlocks}, {25, ""}}), keep({25}), 0, 3},
      {"the topmost row that need not stay", full_but({}), keep({1, 2, 25}), 0, 3},
      {"a vertical line alone is blank, other lines are not", drawn({{2, "\xBA \xB3 \xBA"}, {1, "\xC4"}}), {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(choose_row_left_out(c.screen, c.kept, c.before), c.chosen);
  }
}

// On an open screen the fields' rows, the menu items' rows and the cursor's row stay, even
// where they show nothing but blanks; the display handed over carries the choice.
TEST_F(ScreenTest, FieldsMenuItemsAndTheCursorKeepTheirRows) {
  const Operand var = b.string_var(6), choice = b.string_var(8);
  const Operand pic = picture(string_picture(6));
  ScreenBuilder s(b);
  s.colour(0x07);
  s.text(1, 1, std::string(80, 'T'));
  s.entry(2, 10, var, pic, {});  // a field drawn in the screen's colour: a blank-looking row
  s.menu(choice).item(3, 10, "      ").item(4, 10, "      ");
  const Operand id = s.end();
  open_screen(id);
  show_cursor(5, 1, platform::CursorShape::kUnderline);
  const KeptRows kept = rows_to_keep();
  for (int row : {2, 3, 4, 5, 25}) EXPECT_TRUE(kept.test(static_cast<size_t>(row))) << row;
  EXPECT_FALSE(kept.test(6));
  flush_display();
  EXPECT_EQ(term.screen().row_left_out, 6) << dump();
}

}  // namespace
}  // namespace tagset::screen::testing
