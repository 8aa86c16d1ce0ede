#include "app/menu_loop.h"

#include "core/calls.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {
constexpr int kMenuField = 3;
}

uint16_t accept_with_alerts() {
  screen::clear_alerts();
  screen::add_alert(keys::kCtrlEsc, keys::kCtrlEsc);
  screen::add_alert(keys::kCtrlEnter, keys::kCtrlEnter);
  screen::accept_field();
  return screen::last_key();
}

void complete_screen() {
  screen::update_fields(kOmitted, kOmitted);
  screen::select_field_ref(0);
  screen::select_field_ref(-1);
}

Turn accept_turn() {
  const uint16_t key = accept_with_alerts();
  if (when(key == keys::kCtrlEsc)) return Turn::kLeave;
  if (when(key == keys::kCtrlEnter)) {
    complete_screen();
    return Turn::kComplete;
  }
  return Turn::kField;
}

screen::ScreenBuilder& begin_menu(screen::ScreenBuilder& s, Operand menu_variable) {
  s.placeholder();
  s.placeholder();
  return s.menu(menu_variable, {.flags = screen::kOptWrap});
}

void run_menu_screen(Operand screen, Operand menu_variable, EscOnFirst esc,
                     const std::function<void(int item)>& choose) {
  screen::open_screen(screen);
  screen::set_cursor(kOmitted, kOmitted);
  clear(menu_variable);
  while (again()) {
    // Ctrl-Enter is no alert key here: the menu field takes it as Enter on the item
    // under the bar. (Completing the remaining fields would choose the first item:
    // the menu's variable is not stored from the screen.)
    screen::clear_alerts();
    screen::add_alert(keys::kCtrlEsc, keys::kCtrlEsc);
    screen::accept_field();
    if (when(screen::last_key() == keys::kCtrlEsc)) return_from();
    switch (branch_number(screen::current_field(), kMenuField)) {
      case 1:
        if (when(screen::last_key() == keys::kEsc)) {
          if (esc == EscOnFirst::kLeave) return_from();
          beep();
          screen::select_field_ref(kMenuField);
        }
        break;
      case 2:
        if (when(screen::last_key() == keys::kEsc)) {
          screen::select_field_ref(1);
        } else {
          screen::select_field_ref(kMenuField);
        }
        break;
      case 3:
        // The procedure a choice called has left its own last key behind; going
        // straight back to the menu keeps that key from being taken for one typed
        // here (a Ctrl-Esc that left a list would end this menu as well).
        choose(screen::selected_entry());
        screen::select_field_ref(kMenuField);
        break;
      default:
        break;
    }
  }
  return_from();
}

}  // namespace tagset::app
