#include "app/window_loop.h"

#include <algorithm>

#include "app/globals.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

namespace {

constexpr int kFirstField = 1;  // every screen's first field
constexpr int kWatchEveryMs = 1000;

// What Ctrl-Enter does on a window: stores every field into its variable, then runs
// the remaining fields from the current one without keys (complete-remaining mode).
void complete_window() {
  screen::update_fields(kOmitted, kOmitted);
  screen::select_field_ref(0);
  screen::select_field_ref(-1);
}

const FieldHandler* handler_of_current_field(const WindowLoop& w) {
  const int current = screen::current_field();
  for (const FieldHandler& h : w.fields)
    if (screen::field_number(h.field) == current) return &h;
  return nullptr;
}

}  // namespace

void run_window(const WindowLoop& w) {
  while (again()) {
    if (w.each_turn) w.each_turn();
    screen::clear_alerts();
    screen::add_alert(keys::kCtrlEsc, keys::kCtrlEsc);
    if (w.ctrl_enter_completes) screen::add_alert(keys::kCtrlEnter, keys::kCtrlEnter);
    for (uint16_t k : w.alerts) screen::add_alert(k, k);
    if (w.key_watch) screen::set_key_watch(w.key_watch, kWatchEveryMs);
    screen::accept_field();
    if (w.key_watch) screen::set_key_watch({}, 0);
    const uint16_t key = screen::last_key();

    const bool own_alert = std::find(w.alerts.begin(), w.alerts.end(), key) != w.alerts.end();
    if (when(own_alert && w.on_alert != nullptr)) {
      if (w.on_alert(key) == Next::kLeave) return;
      continue;
    }
    if (when(key == keys::kCtrlEsc)) return;
    if (w.each_key) w.each_key();
    const FieldHandler* h = handler_of_current_field(w);
    if (when(w.ctrl_enter_completes && key == keys::kCtrlEnter && !(h && h->own_ctrl_enter))) {
      complete_window();
      continue;
    }
    if (when(screen::current_field() == kFirstField && key == keys::kEsc && w.esc_on_first_leaves)) return;
    if (h && h->completed() == Next::kLeave) return;
  }
}

void go_to_field(Operand field) { screen::select_field_ref(screen::field_number(field)); }

bool on_field(Operand field) { return screen::current_field() == screen::field_number(field); }

bool past_first_field() { return screen::current_field() > kFirstField; }

Next finish_window() {
  put(G.action, kNoAction);
  return Next::kLeave;
}

bool confirms(uint16_t key) { return key == keys::kEnter || key == keys::kCtrlEnter || key == 0; }

bool prompt_confirmed(Operand field) {
  if (when(confirms(screen::last_key()))) return true;
  beep();
  go_to_field(field);
  return false;
}

bool lead_in(Operand first, Operand content) {
  if (when(screen::last_key() == keys::kEsc)) {
    go_to_field(first);
    return true;
  }
  go_to_field(content);
  return false;
}

}  // namespace tagset::app
