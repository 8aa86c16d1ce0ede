// The display memory (80 x 25 cells of character and attribute) and the routines
// that write to it. Every attribute written passes through the remapping table and,
// on a monochrome display, the monochrome reduction. Rows and columns from 1;
// writes outside the screen are clipped.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_state.h"

namespace tagset::screen {

platform::Screen& display();
// The attribute as it reaches the display.
uint8_t map_attr(uint8_t attr);

void put_cell(int row, int col, uint8_t ch, uint8_t attr);
Cell cell_at(int row, int col);
// Writes `text` at row, col; with `length` >= 0 the text is cut or blank-padded to it.
void write_text(std::string_view text, int row, int col, int length, uint8_t attr);
void fill_area(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr);
// Saves and restores a rectangle's characters and attributes exactly as shown.
std::vector<Cell> save_area(int row, int col, int rows, int cols);
void restore_area(const std::vector<Cell>& cells, int row, int col, int rows, int cols);

// The characters of a row of the display memory (for tests and diagnostics).
std::string display_row(int row, int col = 1, int length = 80);

// Hands the display to the terminal (before every wait), with the row that a terminal
// of 24 rows leaves out chosen for it (row_left_out.h).
void flush_display();
void show_cursor(int row, int col, platform::CursorShape shape);
void hide_cursor();

}  // namespace tagset::screen
