#include "platform/terminal_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace tagset::platform {
namespace {

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(TerminalPainter, FirstPaintClearsAndDrawsEveryCellThenOnlyChanges) {
  TerminalPainter p(true, ColourMode::kColour);
  Screen s;
  s.cells[0][0] = Cell{0xC9, 0x1F};  // ╔ bright white on blue
  s.cells[24][79] = Cell{'Z', 0x4E};
  const std::string first = p.paint(s);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(first.find("\x1b[0;97;44m╔\x1b[0;37;40m "), std::string::npos);
  EXPECT_NE(first.find("\x1b[0;93;41mZ"), std::string::npos) << "cell 25,80 is written";
  EXPECT_EQ(count(first, "H"), 25u) << "home, then one move for each further row";
  EXPECT_EQ(count(first, " "), 80u * 25u - 2u);

  EXPECT_EQ(p.paint(s), "") << "nothing changed, nothing sent";
  s.cells[9][4] = Cell{'x', 0x4E};
  s.cells[9][5] = Cell{'y', 0x4E};
  EXPECT_EQ(p.paint(s), "\x1b[10;5Hxy") << "the colour of the last cell drawn is still set";
  s.cells[9][7] = Cell{0x00, 0x4E};
  EXPECT_EQ(p.paint(s), "\x1b[10;8H ") << "0x00 shows as a blank";

  p.invalidate();
  EXPECT_EQ(count(p.paint(s), "\x1b[2J"), 1u);
}

TEST(TerminalPainter, CursorPositionShapeAndVisibility) {
  TerminalPainter p(true, ColourMode::kColour);
  Screen s;
  p.paint(s);
  s.cursor_visible = true;
  s.cursor_row = 5;
  s.cursor_col = 12;
  s.cursor_shape = CursorShape::kHalfBlock;
  EXPECT_EQ(p.paint(s), "\x1b[1 q\x1b[5;12H\x1b[?25h");
  s.cursor_col = 13;
  EXPECT_EQ(p.paint(s), "\x1b[5;13H");
  s.cursor_shape = CursorShape::kUnderline;
  s.cells[0][0].ch = 'a';
  // The cursor is hidden while cells are drawn, then put back where it belongs.
  EXPECT_EQ(p.paint(s), "\x1b[?25l\x1b[1;1Ha\x1b[3 q\x1b[5;13H\x1b[?25h");
  s.cursor_visible = false;
  EXPECT_EQ(p.paint(s), "\x1b[?25l");
  // Drawn anew (back from a stop, when the terminal had its own cursor again): the shape too.
  s.cursor_visible = true;
  p.paint(s);
  p.invalidate();
  EXPECT_NE(p.paint(s).find("\x1b[3 q\x1b[5;13H\x1b[?25h"), std::string::npos);
}

TEST(TerminalPainter, AsciiFallbackAndMonochrome) {
  TerminalPainter p(false, ColourMode::kMonochrome);
  Screen s;
  s.cells[0][0] = Cell{0xDA, 0x1E};  // ┌ yellow on blue: bright normal
  s.cells[0][1] = Cell{0xC4, 0x70};
  s.cells[0][2] = Cell{'H', 0x33};   // foreground = background: invisible
  const std::string out = p.paint(s);
  // The hidden character is drawn as a blank.
  EXPECT_NE(out.find("\x1b[0;1m+\x1b[0;7m-\x1b[0m \x1b[0m"), std::string::npos) << ::testing::PrintToString(out);
}

// Every cursor move in `out` ("ESC [ row ; col H"), as (row, col).
std::vector<std::pair<int, int>> moves(const std::string& out) {
  std::vector<std::pair<int, int>> at;
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    int r = 0, c = 0, n = 0;
    if (std::sscanf(out.c_str() + i, "\x1b[%d;%dH%n", &r, &c, &n) == 2 && n > 0) at.emplace_back(r, c);
  }
  return at;
}

// In a larger terminal the display is drawn in the middle: every cell and the cursor at
// the origin's offset, the margins left as the clear made them (the terminal's colours).
TEST(TerminalPainter, AnOriginMovesEveryCellAndTheCursor) {
  EXPECT_EQ(TerminalPainter::centred(43, 25), 9);
  EXPECT_EQ(TerminalPainter::centred(132, 80), 26);
  EXPECT_EQ(TerminalPainter::centred(81, 80), 0);
  EXPECT_EQ(TerminalPainter::centred(25, 25), 0);
  TerminalPainter p(true, ColourMode::kColour);
  p.set_origin(9, 26);
  Screen s;
  s.cells[0][0] = Cell{'A', 0x1F};
  s.cells[24][79] = Cell{'Z', 0x1F};
  s.cursor_visible = true;
  s.cursor_row = 5;
  s.cursor_col = 12;
  const std::string first = p.paint(s);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[10;27H\x1b[0;97;44mA", 0), 0u) << ::testing::PrintToString(first);
  const auto at = moves(first);
  ASSERT_EQ(at.size(), 25u + 1u) << "one move per row, then the cursor";
  for (size_t r = 0; r < 25; ++r) EXPECT_EQ(at[r], std::make_pair(10 + static_cast<int>(r), 27));
  EXPECT_EQ(at.back(), std::make_pair(14, 38));
  EXPECT_NE(first.find("\x1b[0;97;44mZ"), std::string::npos);

  s.cells[9][4].ch = 'x';
  EXPECT_EQ(p.paint(s), "\x1b[?25l\x1b[19;31H\x1b[0;37;40mx\x1b[14;38H\x1b[?25h");
  p.set_origin(9, 26);
  EXPECT_EQ(p.paint(s), "") << "the same origin changes nothing";
  p.set_origin(2, 10);  // resized: drawn anew at the new place
  const std::string moved = p.paint(s);
  EXPECT_EQ(moved.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(moves(moved).front(), std::make_pair(3, 11));
  EXPECT_EQ(moves(moved).back(), std::make_pair(7, 22));
}

TEST(TerminalPainter, MessageIsWrappedToTheTerminalAndReplacesTheDisplayUntilTheNextPaint) {
  TerminalPainter p(true, ColourMode::kColour);
  Screen s;
  p.paint(s);
  const std::string clear = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  EXPECT_EQ(p.message("too small for us", 5, 40), clear + "\x1b[1;1Htoo small for us");
  // Word by word into lines of 9; a longer word is cut; lines past the last row are left out.
  EXPECT_EQ(p.message("too  small for us, unmistakably so", 3, 9),
            clear + "\x1b[1;1Htoo small\x1b[2;1Hfor us,\x1b[3;1Hunmistaka");
  EXPECT_NE(p.paint(s).find("\x1b[2J"), std::string::npos);
}

// On a terminal of 24 rows the row left out is not drawn and the rows below it are drawn
// one row up, the cursor with them; when another row is left out, only the terminal rows
// that now show something else are drawn again.
TEST(TerminalPainter, AShortTerminalLeavesOutOneRow) {
  TerminalPainter p(true, ColourMode::kColour);
  p.set_short(true);
  Screen s;
  for (int r = 0; r < kRows; ++r) s.cells[r][0].ch = static_cast<uint8_t>('A' + r);  // A to Y
  s.row_left_out = 3;
  s.cursor_visible = true;
  s.cursor_row = 10;
  s.cursor_col = 2;
  const std::string first = p.paint(s);
  const auto at = moves(first);
  ASSERT_EQ(at.size(), 23u + 1u) << "home, one move for each further row, then the cursor";
  EXPECT_EQ(at.back(), std::make_pair(9, 2));
  EXPECT_EQ(first.find("\x1b[3;1HC"), std::string::npos);
  EXPECT_NE(first.find("\x1b[3;1HD"), std::string::npos);
  EXPECT_NE(first.find("\x1b[24;1HY"), std::string::npos);
  EXPECT_EQ(first.find("\x1b[25;"), std::string::npos);

  s.row_left_out = 6;  // terminal rows 3 to 5 now show C, D, E
  EXPECT_EQ(p.paint(s), "\x1b[?25l\x1b[3;1HC\x1b[4;1HD\x1b[5;1HE\x1b[9;2H\x1b[?25h");
  s.row_left_out = 0;  // none chosen: the last row goes
  s.cursor_row = 25;
  const std::string last = p.paint(s);
  EXPECT_NE(last.find("\x1b[6;1HF"), std::string::npos);
  EXPECT_NE(last.find("\x1b[24;1HX"), std::string::npos);
  EXPECT_EQ(moves(last).back(), std::make_pair(24, 2)) << "the cursor stays on the terminal";

  p.set_short(false);
  EXPECT_NE(p.paint(s).find("\x1b[25;1HY"), std::string::npos);
}

}  // namespace
}  // namespace tagset::platform
