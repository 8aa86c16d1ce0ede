// The menu screens (the start screen, the main menu and the information screen): two
// placeholders in front of one menu field, run through run_window, each item chosen
// handed to the procedure.
#pragma once
#include <functional>

#include "core/operand.h"
#include "screen/screen_builder.h"

namespace tagset::app {

// A menu screen's operands.
struct MenuScreen {
  Operand screen = kOmitted;
  Operand variable = kOmitted;  // the menu's variable: declare it before the screen
  Operand first = kOmitted, lead_in = kOmitted, menu = kOmitted;  // the fields begin_menu declares
};

enum class EscOnFirst {
  kBeep,   // Esc cannot leave: it beeps and puts the bar back on the menu
  kLeave,  // Esc leaves the procedure
};

// Declares the fields run_menu_screen expects: two placeholders, then the menu on
// `menu.variable`, its bar wrapping round; the caller adds the items.
screen::ScreenBuilder& begin_menu(screen::ScreenBuilder& s, MenuScreen& menu);

// Opens the screen, hides the cursor, blanks the menu variable and then accepts the
// fields for ever; `choose` gets the number of each item chosen, by Enter or
// Ctrl-Enter (and may leave the procedure through return_from or transfer_to).
// Ctrl-Esc leaves. After each choice the menu is accepted again. Never returns.
[[noreturn]] void run_menu_screen(const MenuScreen& menu, EscOnFirst esc, const std::function<void(int item)>& choose);

}  // namespace tagset::app
