// The loop of the menu screens (the start screen, the main menu and the information
// screen): two placeholder fields in front of one menu field, Ctrl-Esc to leave,
// Ctrl-Enter to complete the screen, and the chosen item handed to the procedure.
#pragma once
#include <functional>

#include "core/operand.h"

namespace tagset::app {

enum class EscOnFirst {
  kBeep,   // Esc cannot leave: it beeps and puts the bar back on the menu
  kLeave,  // Esc leaves the procedure
};

// Opens `screen`, hides the cursor, blanks the menu variable and then accepts the
// fields for ever; `choose` gets the number of each item chosen (and may leave the
// procedure through return_from or transfer_to). After each choice the menu is
// accepted again. Never returns.
[[noreturn]] void run_menu_screen(Operand screen, Operand menu_variable, EscOnFirst esc,
                                  const std::function<void(int item)>& choose);

}  // namespace tagset::app
