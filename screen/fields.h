// Field entry statements on the open screen: accept_field and what procedures read
// after it, field selection, and showing or storing the fields' values.
#pragma once
#include <cstdint>

#include "core/operand.h"

namespace tagset::screen {

// Edits from the current field until one is completed forward; returns its number
// (0 when the screen has no fields). Error 58 when no screen is open.
int accept_field();
int current_field();   // the field last completed (0 with no screen)
int selected_entry();  // the row or item chosen, 0 when none

// The number of the open screen's input field declared as `field` (the operand the
// screen builder gave back for it); 0 when it is none of them or no screen is open.
int field_number(Operand field);

// The statement: the next accept_field starts at this field reference (a number,
// 0 = the current field, 0xC000 + k = the current field + k); -1 starts the
// complete-remaining mode and resets the last key.
void select_field(Operand field);
void select_field_ref(int32_t reference);

// For each field in [first, last] (defaults 1 and 30000) with a variable:
// show the variable in the field, or store what the field shows into the variable.
void display_fields(Operand first, Operand last);
void update_fields(Operand first, Operand last);

// Global insert mode (toggled by Ins).
bool insert_mode();

}  // namespace tagset::screen
