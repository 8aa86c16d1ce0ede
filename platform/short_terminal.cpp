#include "platform/short_terminal.h"

namespace tagset::platform {

namespace {
int left_out(const Screen& screen) {
  return screen.row_left_out >= 1 && screen.row_left_out <= kRows ? screen.row_left_out : kRows;
}
}  // namespace

int short_terminal_row(const Screen& screen, int row) {
  const int gap = left_out(screen);
  return row < gap ? row : row == gap ? 0 : row - 1;
}

int display_row_on_short_terminal(const Screen& screen, int row) { return row < left_out(screen) ? row : row + 1; }

}  // namespace tagset::platform
