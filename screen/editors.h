// The field handlers accept_field calls, one per kind of input field.
#pragma once
#include <cstdint>
#include <string>

#include "core/value.h"
#include "screen/screen_state.h"

namespace tagset::screen {

enum class Move { kForward, kBackward };

// One field being edited: where it is and what it edits.
struct FieldEdit {
  ScreenContext& s;
  Field& f;
  int instance = 1;
  int row = 1, col = 1, width = 0;
};

// The next key for a handler: Enter without waiting in complete-remaining mode.
uint16_t field_key(const ScreenContext& s);

Move edit_text(FieldEdit& e);     // entry field with a string picture
Move edit_picture(FieldEdit& e);  // entry field with a numeric, date, time or pattern picture
Move run_pause(FieldEdit& e);
Move run_point(FieldEdit& e);
Move run_menu(FieldEdit& e);

// Shows a field's variable through its picture in the field's normal attribute.
void show_field_value(const ScreenContext& s, const uint8_t* e, int instance);
// True when every cell of the rectangle shows a blank.
bool area_blank(int row, int col, int rows, int cols);
bool is_numeric(const Ref& v);
void set_insert(bool on);

}  // namespace tagset::screen
