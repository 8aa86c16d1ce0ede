#include "platform/terminal_painter.h"

#include <gtest/gtest.h>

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

TEST(TerminalPainter, MessageReplacesTheDisplayUntilTheNextPaint) {
  TerminalPainter p(true, ColourMode::kColour);
  Screen s;
  p.paint(s);
  EXPECT_EQ(p.message("too small for us", 9), "\x1b[0m\x1b[?25l\x1b[H\x1b[2Jtoo small");
  EXPECT_NE(p.paint(s).find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace tagset::platform
