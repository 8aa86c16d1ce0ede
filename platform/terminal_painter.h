// TerminalPainter: turns the 80 x 25 display into the bytes that draw it on a terminal.
// It remembers what it drew last and sends only the cells that changed, the 80 x 25
// display standing at an origin in the terminal (the top left, or centred in a larger
// terminal with the margins blank in the terminal's own colours); rows and columns given
// to it are the display's. On a terminal of 24 rows the display's row_left_out is not
// drawn (short_terminal.h). Characters are code page 437, shown as UTF-8 or, when
// the terminal cannot show UTF-8, as ASCII stand-ins; attributes become SGR sequences.
#pragma once
#include <string>
#include <utility>

#include "platform/colours.h"
#include "platform/terminal.h"

namespace tagset::platform {

// The terminal's own sequences for the cursor (from its terminfo entry); an empty one is
// not sent. The defaults are xterm's.
struct CursorCodes {
  std::string off = "\x1b[?25l", on = "\x1b[?25h";
  // For overwrite (underline), insert (half block) and digits-only fields (block).
  std::string shapes[3] = {"\x1b[3 q", "\x1b[1 q", "\x1b[2 q"};
};

class TerminalPainter {
 public:
  TerminalPainter(bool utf8, ColourMode mode, CursorCodes cursor = {})
      : utf8_(utf8), mode_(mode), cursor_(std::move(cursor)) {}
  // Another terminal (or what it was found to be): everything is drawn anew.
  void configure(ColourMode mode, CursorCodes cursor) {
    mode_ = mode;
    cursor_ = std::move(cursor);
    invalidate();
  }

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
  // Places the display's top left cell `top` rows and `left` columns in from the terminal's
  // top left (0 and 0: at the top left); a change draws everything anew.
  void set_origin(int top, int left) {
    if (top == top_ && left == left_) return;
    top_ = top;
    left_ = left;
    invalidate();
  }
  // True on a terminal of 24 rows: the display is drawn without its row_left_out, from
  // the terminal's top row; a change draws everything anew.
  void set_short(bool short_terminal) {
    if (short_terminal == short_) return;
    short_ = short_terminal;
    invalidate();
  }
  // The offset that centres `display` rows or columns in a terminal of `size` (0 where the
  // terminal is not larger).
  static int centred(int size, int display) { return size > display ? (size - display) / 2 : 0; }
  // The bytes that clear the terminal and show `text` in place of the display, its words
  // wrapped to lines of at most `cols` columns, as many lines as `rows` holds; the next
  // paint() draws everything again.
  std::string message(const std::string& text, int rows, int cols);

 private:
  // Rows here are the terminal's, counted from the display's origin.
  void put_cell(int row, int col, const Cell& cell, std::string* out);
  void move_to(int row, int col, std::string* out) const;
  // The display row that terminal row `row` shows.
  int display_row(const Screen& screen, int row) const;

  bool utf8_;
  ColourMode mode_;
  CursorCodes cursor_;
  bool valid_ = false;
  bool short_ = false;
  int top_ = 0, left_ = 0;
  Screen shown_{};
  // Where the terminal's cursor is after the last write (1-based), 0 when unknown.
  int at_row_ = 0, at_col_ = 0;
  int attr_ = -1;  // the attribute of the last SGR sent, -1 when unknown
  bool cursor_on_ = false;
  int shape_ = -1;
};

}  // namespace tagset::platform
