#include "platform/terminal_painter.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/short_terminal.h"

namespace tagset::platform {

namespace {

int shape_index(CursorShape shape) {
  switch (shape) {
    case CursorShape::kUnderline: return 0;
    case CursorShape::kHalfBlock: return 1;
    case CursorShape::kFullBlock: return 2;
  }
  return 0;
}

}  // namespace

int TerminalPainter::display_row(const Screen& screen, int row) const {
  return short_ ? display_row_on_short_terminal(screen, row) : row;
}

// Moves the terminal's cursor to row `row`, display column `col`.
void TerminalPainter::move_to(int row, int col, std::string* out) const {
  *out += "\x1b[" + std::to_string(row + top_) + ";" + std::to_string(col + left_) + "H";
}

void TerminalPainter::put_cell(int row, int col, const Cell& cell, std::string* out) {
  if (at_row_ != row || at_col_ != col) move_to(row, col, out);
  if (attr_ != cell.attr) {
    *out += sgr_for_attribute(cell.attr, mode_);
    attr_ = cell.attr;
  }
  uint8_t ch = cell.ch;
  if (mode_ == ColourMode::kMonochrome && monochrome_invisible(cell.attr)) ch = ' ';
  if (utf8_) {
    cp437::append_utf8(cp437::to_unicode(ch), out);
  } else {
    out->push_back(cp437::to_ascii(ch));
  }
  // With autowrap off the cursor stays on the last column; where it stands then is
  // better not relied upon.
  at_row_ = row;
  at_col_ = col < kCols ? col + 1 : 0;
}

std::string TerminalPainter::paint(const Screen& screen) {
  std::string out;
  const bool full = !valid_;
  if (full) {
    // Cleared in the terminal's default colours: that is what the margins keep.
    out += "\x1b[0m\x1b[H\x1b[2J";
    at_row_ = at_col_ = 0;
    if (top_ == 0 && left_ == 0) at_row_ = at_col_ = 1;
    attr_ = -1;
  }
  std::string cells;
  for (int row = 1; row <= (short_ ? kShortRows : kRows); ++row) {
    const Cell* now = screen.cells[display_row(screen, row) - 1];
    const Cell* before = shown_.cells[display_row(shown_, row) - 1];
    for (int c = 0; c < kCols; ++c) {
      if (full || !(now[c] == before[c])) put_cell(row, c + 1, now[c], &cells);
    }
  }
  if (!cells.empty() && cursor_on_) {
    out += cursor_.off;  // no cursor flickering across the screen while cells are drawn
    cursor_on_ = false;
  }
  out += cells;
  if (screen.cursor_visible) {
    const int shape = shape_index(screen.cursor_shape);
    if (shape != shape_) {
      out += cursor_.shapes[shape];
      shape_ = shape;
    }
    int row = screen.cursor_row < 1 ? 1 : screen.cursor_row > kRows ? kRows : screen.cursor_row;
    if (short_) {
      // On the row left out (which no one should choose), the cursor stays where that row was.
      const int shown = short_terminal_row(screen, row);
      row = shown != 0 ? shown : row < kShortRows ? row : kShortRows;
    }
    const int col = screen.cursor_col < 1 ? 1 : screen.cursor_col > kCols ? kCols : screen.cursor_col;
    if (at_row_ != row || at_col_ != col || !cursor_on_) move_to(row, col, &out);
    at_row_ = row;
    at_col_ = col;
    if (!cursor_on_) out += cursor_.on;
    cursor_on_ = true;
  } else if (cursor_on_ || full) {
    out += cursor_.off;
    cursor_on_ = false;
  }
  shown_ = screen;
  valid_ = true;
  return out;
}

std::string TerminalPainter::message(const std::string& text, int rows, int cols) {
  std::string out = "\x1b[0m" + cursor_.off + "\x1b[H\x1b[2J";
  // Word by word; a word longer than a line is cut.
  std::string line;
  int lines = 0;
  auto put_line = [&] {
    if (lines < rows && !line.empty()) {
      out += "\x1b[" + std::to_string(lines + 1) + ";1H" + line;
      ++lines;
    }
    line.clear();
  };
  const size_t width = cols > 0 ? static_cast<size_t>(cols) : 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start).substr(0, width);
    if (!line.empty() && line.size() + 1 + word.size() > width) put_line();
    line += (line.empty() ? "" : " ") + word;
    at = end;
  }
  put_line();
  valid_ = false;
  cursor_on_ = false;
  attr_ = -1;
  at_row_ = at_col_ = 0;
  return out;
}

}  // namespace tagset::platform
