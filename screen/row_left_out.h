// The row of the display that a terminal of 24 rows leaves out (platform/short_terminal.h),
// chosen each time the display is handed over, so that nothing the user needs is lost:
// never the cursor's row, row 25 (the message line), or a row that holds an input field
// or a menu item of an open screen. Chosen first is a blank row, one of nothing but
// blanks and the vertical lines of frames (the row left out before while it stays blank,
// else the topmost); then a row of nothing but lines and blocks (a frame's top line, the
// topmost); then the topmost row that need not stay.
#pragma once
#include <bitset>

#include "platform/terminal.h"

namespace tagset::screen {

// The rows that must stay, by row number (1 to 25).
using KeptRows = std::bitset<platform::kRows + 1>;

// The row to leave out of `screen`; `before` is the row left out last (0 none).
int choose_row_left_out(const platform::Screen& screen, const KeptRows& kept, int before);

// The rows of the display as it is now that must stay: the cursor's (when it shows), row
// 25, and those of the input fields and menu items of every open screen.
KeptRows rows_to_keep();

}  // namespace tagset::screen
