// The accept loop of the windows and menu screens: every turn alerts Ctrl-Enter and
// Ctrl-Esc and accepts a field; Ctrl-Esc leaves, Ctrl-Enter completes the screen.
// The menu screens (the start screen, the main menu and the information screen) run
// the whole loop here: two placeholder fields in front of one menu field, and the
// chosen item handed to the procedure.
#pragma once
#include <cstdint>
#include <functional>

#include "core/operand.h"
#include "screen/screen_builder.h"

namespace tagset::app {

// Empties the alert table, alerts Ctrl-Enter and Ctrl-Esc and accepts a field;
// gives back the last key.
uint16_t accept_with_alerts();

// What Ctrl-Enter does on a window: stores every field into its variable, then runs
// the remaining fields from the current one without keys (complete-remaining mode).
void complete_screen();

enum class Turn {
  kLeave,     // Ctrl-Esc: the window is left
  kComplete,  // Ctrl-Enter: complete_screen() has run; the next turn goes on
  kField,     // a field was completed: the caller looks at current_field()
};

// One turn of a window's accept loop: accept_with_alerts(), then Ctrl-Esc and Ctrl-Enter.
Turn accept_turn();

enum class EscOnFirst {
  kBeep,   // Esc cannot leave: it beeps and puts the bar back on the menu
  kLeave,  // Esc leaves the procedure
};

// Declares the fields run_menu_screen expects: two placeholders, then the menu on
// `menu_variable`, its bar wrapping round; the caller adds the items.
screen::ScreenBuilder& begin_menu(screen::ScreenBuilder& s, Operand menu_variable);

// Opens `screen`, hides the cursor, blanks the menu variable and then accepts the
// fields for ever; `choose` gets the number of each item chosen, by Enter or
// Ctrl-Enter (and may leave the procedure through return_from or transfer_to).
// Ctrl-Esc leaves. After each choice the menu is accepted again. Never returns.
[[noreturn]] void run_menu_screen(Operand screen, Operand menu_variable, EscOnFirst esc,
                                  const std::function<void(int item)>& choose);

}  // namespace tagset::app
