// TerminalPainter: turns the 80 x 25 display into the bytes that draw it on a terminal.
// It remembers what it drew last and sends only the cells that changed, positioned at
// the top left of the terminal. Characters are code page 437, shown as UTF-8 or, when
// the terminal cannot show UTF-8, as ASCII stand-ins; attributes become SGR sequences.
#pragma once
#include <string>

#include "platform/colours.h"
#include "platform/terminal.h"

namespace tagset::platform {

class TerminalPainter {
 public:
  TerminalPainter(bool utf8, ColourMode mode) : utf8_(utf8), mode_(mode) {}

  // The bytes that bring the terminal from what was drawn last to `screen`: the
  // changed cells, then the cursor (position, shape, visibility). After invalidate()
  // (or at first) the terminal is cleared and every cell is drawn.
  std::string paint(const Screen& screen);
  // Forget what the terminal shows (it was cleared, resized or drawn over, or the cursor
  // was given back to the terminal's own shape).
  void invalidate() {
    valid_ = false;
    shape_ = -1;
  }
  // The bytes that clear the terminal and show one line of text in place of the display
  // (cut to `cols` columns); the next paint() draws everything again.
  std::string message(const std::string& text, int cols);

 private:
  void put_cell(int row, int col, const Cell& cell, std::string* out);

  bool utf8_;
  ColourMode mode_;
  bool valid_ = false;
  Screen shown_{};
  // Where the terminal's cursor is after the last write (1-based), 0 when unknown.
  int at_row_ = 0, at_col_ = 0;
  int attr_ = -1;  // the attribute of the last SGR sent, -1 when unknown
  bool cursor_on_ = false;
  int shape_ = -1;
};

}  // namespace tagset::platform
