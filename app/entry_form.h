// The entry form shared by the category, address and return-address forms: it
// adds, changes or deletes one record of a file. It keeps the record as it was
// when the form opened and re-reads it under a hold before writing, so that a
// change made meanwhile by another station is noticed instead of overwritten.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/operand.h"
#include "screen/screen_builder.h"

namespace tagset {
class ProcedureBuilder;
}

namespace tagset::app {

// The form's own variables, declared in the procedure's area (they are static).
struct FormState {
  Operand images;        // memory table: row 1 the opening image, row 2 the edited one while saving
  Operand image;         //   its one column: the record's bytes
  Operand mode;          // SHORT: kAddAction, kChangeAction or kDeleteAction
  Operand position;      // LONG: record position of the record changed or deleted (0 for an add)
  Operand entry_action;  // SHORT: the action code on entry
};
FormState declare_form_state(ProcedureBuilder& b, int record_length);

// The double-line box of a form in colour 60h: `rows` x `cols`, with a divider
// line across at `divider_row` (single line joined to the double sides, or double).
void form_box(screen::ScreenBuilder& s, int rows, int cols, int divider_row, bool single_divider);

// Options of the forms' entry fields: the colour under them, 70h while selected.
screen::FieldOpts form_field(uint16_t options);

// The fields every entry form has, as its screen declares them: a placeholder first,
// then the entry fields, then a placeholder where the record is saved and the pause
// field that confirms a delete (going back from it leads to the first field).
struct FormFields {
  Operand first = kOmitted;
  Operand first_entry = kOmitted;  // edited again when a save is refused
  Operand save = kOmitted;
  Operand confirm = kOmitted;
};

// A check of an entry field, run when the field is completed; it is handed the field
// (to select it again when it refuses what was typed).
struct FieldCheck {
  Operand field = kOmitted;
  std::function<void(Operand field)> check;
};

struct EntryForm {
  Operand screen = kOmitted;
  Operand file = kOmitted;
  Operand record = kOmitted;        // the file's record buffer (a group)
  Operand message_line = kOmitted;  // the text entry that shows the message line
  FormFields fields;
  FormState state;
  std::vector<FieldCheck> checks;
  // Shown at the top of each turn in place of the plain message line (ADDR_F: the
  // category names and then the message line).
  std::function<void()> display;
  // Asked before an add or a change is written (ADDR_F: is the person on file
  // already?); false keeps the form, the check having chosen the field to go on at.
  std::function<bool()> before_save;
  // A key at the delete confirmation besides Enter that deletes as well (CAT_F: T, to
  // take the category's number from its people too): true when `key` is one.
  std::function<bool(uint16_t key)> deletes_too;
};

// Runs the form until it saves, deletes or is left. The action code on entry:
// kAddAction, kChangeAction, kDeleteAction or kAddWrittenAction (shown as an add,
// saved as a change). On return it is kNoAction when the record was written or
// deleted, else unchanged.
void run_entry_form(const EntryForm& form);

// select_field for the field checks: the form then knows that the next turn does not
// simply go on with the following field.
void select_form_field(Operand field);

// Centres the message line in 35 columns and shows it in `entry`.
void show_message_line(Operand entry);

// The second address line moves up when the first is blank; the fields are shown again.
void move_address_up(Operand first_line, Operand second_line);

// The check of a field that is part of `key`: when the record buffer would duplicate
// another record's key, the message says so, the field is selected again and it beeps.
void refuse_duplicate(Operand key, Operand field);

}  // namespace tagset::app
