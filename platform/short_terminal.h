// A terminal one row short of the display (80 x 24, the size of most terminal windows
// and ssh sessions) shows the display without the row Screen::row_left_out: the rows
// above it in their places, the rows below it one row up.
#pragma once
#include "platform/terminal.h"

namespace tagset::platform {

inline constexpr int kShortRows = kRows - 1;

// The terminal row (1-24) that shows display row `row`; 0 for the row left out.
int short_terminal_row(const Screen& screen, int row);
// The display row that terminal row `row` (1-24) shows.
int display_row_on_short_terminal(const Screen& screen, int row);

}  // namespace tagset::platform
