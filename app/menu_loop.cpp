#include "app/menu_loop.h"

#include <utility>

#include "app/window_loop.h"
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

void begin_menu(screen::ScreenBuilder& s, MenuScreen& menu) {
  menu.first = s.placeholder();
  menu.lead_in = s.placeholder();
  s.menu(menu.variable, {.flags = screen::kOptWrap});
  menu.menu = s.last();
  menu.chosen.clear();
}

void add_item(screen::ScreenBuilder& s, MenuScreen& menu, int row, int col, std::string_view text,
              const screen::FieldOpts& o, std::function<void()> chosen) {
  s.item(row, col, text, o);
  menu.chosen.push_back(std::move(chosen));
}

namespace {

Next step_in(const MenuScreen& menu) {
  lead_in(menu.first, menu.menu);
  return Next::kStay;
}

// On a menu that cannot be left, Esc beeps and the bar goes back on the menu.
Next refuse_esc(const MenuScreen& menu) {
  if (when(screen::last_key() == keys::kEsc)) {
    beep();
    go_to_field(menu.menu);
  }
  return Next::kStay;
}

Next choose_item(const MenuScreen& menu) {
  const int item = screen::selected_entry();
  if (item >= 1 && item <= static_cast<int>(menu.chosen.size())) menu.chosen[static_cast<size_t>(item - 1)]();
  // The procedure a choice called has left its own last key behind; going straight
  // back to the menu keeps that key from being taken for one typed here (a Ctrl-Esc
  // that left a list would end this menu as well).
  go_to_field(menu.menu);
  return Next::kStay;
}

}  // namespace

void run_menu_screen(const MenuScreen& menu, EscOnFirst esc) {
  screen::open_screen(menu.screen);
  screen::set_cursor(kOmitted, kOmitted);
  clear(menu.variable);
  WindowLoop loop{.fields = {{menu.lead_in, [&menu] { return step_in(menu); }},
                             {menu.menu, [&menu] { return choose_item(menu); }}},
                  .esc_on_first_leaves = esc == EscOnFirst::kLeave,
                  // Ctrl-Enter is no alert key here: the menu field takes it as Enter on the
                  // item under the bar. (Completing the remaining fields would choose the
                  // first item: the menu's variable is not stored from the screen.)
                  .ctrl_enter_completes = false};
  if (esc == EscOnFirst::kBeep) loop.fields.push_back({menu.first, [&menu] { return refuse_esc(menu); }});
  run_window(loop);
  return_from();
}

}  // namespace tagset::app
