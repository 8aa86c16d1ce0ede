// The display statements procedures call on the open screen. Operands are ids as
// everywhere (kOmitted for an omitted one); numbers are read through the value rules.
#pragma once
#include <cstdint>

#include "core/operand.h"

namespace tagset::screen {

// Fills the rectangle with blanks in the current colour; omitted operands take the
// current area, all four omitted the whole screen.
void blank_area(Operand row, Operand col, Operand rows, Operand cols);
// Moves the rectangle's rows by `count` (positive up, negative down, 0 or beyond 25: 1).
void scroll_area(Operand row, Operand col, Operand rows, Operand cols, Operand count);
// Writes a value at row, col, through `picture` when given, else as text.
void show_value(Operand row, Operand col, Operand value, Operand picture);
// With both given: the cursor goes there (screen coordinates) and shows; else hides.
void set_cursor(Operand row, Operand col);
// Forces colours for all later output; all three omitted: stop forcing.
void set_colour(Operand foreground, Operand background, Operand border);

// Geometry of a field (an input field's descriptor, or a value giving its number),
// of a screen (its header: origin and size), or with kOmitted of the current area.
int field_row(Operand field);
int field_col(Operand field);
int field_rows(Operand field);
int field_cols(Operand field);

}  // namespace tagset::screen
