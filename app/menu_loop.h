// The menu screens (the start screen, the main menu and the information screen): two
// placeholders in front of one menu field, run through run_window, each item chosen
// handed to the procedure.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "core/operand.h"
#include "screen/screen_builder.h"

namespace tagset::app {

// A menu screen's operands, and what each of its items does.
struct MenuScreen {
  Operand screen = kOmitted;
  Operand variable = kOmitted;  // the menu's variable: declare it before the screen
  Operand first = kOmitted, lead_in = kOmitted, menu = kOmitted;  // the fields begin_menu declares
  std::vector<std::function<void()>> chosen;  // by item, in the order add_item declared them
};

enum class EscOnFirst {
  kBeep,   // Esc cannot leave: it beeps and puts the bar back on the menu
  kLeave,  // Esc leaves the procedure
};

// Declares the fields run_menu_screen expects: two placeholders, then the menu on
// `menu.variable`, its bar wrapping round; the caller adds the items.
void begin_menu(screen::ScreenBuilder& s, MenuScreen& menu);

// Declares the menu's next item and what choosing it does (which may leave the
// procedure through return_from or transfer_to).
void add_item(screen::ScreenBuilder& s, MenuScreen& menu, int row, int col, std::string_view text,
              const screen::FieldOpts& o, std::function<void()> chosen);

// Opens the screen, hides the cursor, blanks the menu variable and then accepts the
// fields for ever, running what each item chosen (by Enter or Ctrl-Enter) does.
// Ctrl-Esc leaves. After each choice the menu is accepted again. Never returns.
[[noreturn]] void run_menu_screen(const MenuScreen& menu, EscOnFirst esc);

}  // namespace tagset::app
