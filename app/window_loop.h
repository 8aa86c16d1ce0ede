// run_window: the accept loop of every window, form, list and menu screen. Each turn
// accepts the fields up to the next one completed; then Ctrl-Esc leaves the window,
// Ctrl-Enter completes it (every field is stored into its variable and the fields
// from the current one on run without keys), Esc on the first field leaves it, and
// any other field completed calls that field's handler, found by the field's operand.
// A screen puts a placeholder first: the Esc that goes back from the field after it
// completes the placeholder, and so leaves the window.
//
//   m.count = s.entry(4, 19, G.label_count, three);  // declaring the screen
//   m.done = s.placeholder();
//   ...
//   Next print_return_labels() {
//     invoke_procedure(G.proc.PRNT_RET);
//     return Next::kStay;
//   }
//   ...
//   open_label_count(m.screen);                       // the procedure
//   run_window({.fields = {{m.count, print_return_labels}, {m.done, finish_window}}});
//
// The caller opens the screen before and does what follows the window after.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/operand.h"

namespace tagset::app {

// What a handler tells the loop.
enum class Next {
  kStay,   // the next turn goes on (from the field after this one, or the one it selected)
  kLeave,  // the window is left
};

struct FieldHandler {
  Operand field = kOmitted;  // the field as the screen builder gave it back
  std::function<Next()> completed;
  bool own_ctrl_enter = false;  // Ctrl-Enter on this field is its own key (a list's Enter), not the window's
};

struct WindowLoop {
  std::vector<FieldHandler> fields;  // fields without a handler just go on
  bool esc_on_first_leaves = true;   // false: the first field's handler takes Esc as well
  bool ctrl_enter_completes = true;  // false: Ctrl-Enter is no alert key (a menu field takes it as Enter)
  std::vector<uint16_t> alerts;      // alert keys of the window's own, handed to on_alert before anything else
  std::function<Next(uint16_t key)> on_alert;
  std::function<void()> each_turn;  // before the fields are accepted
  std::function<void()> each_key;   // after each key that does not leave at once (Ctrl-Esc)
  // Asked about once a second while the window waits for a key (a list: has another
  // station changed the file?); a code it gives back arrives as that key would, so
  // give it an alert key (keys::kWatchKey).
  std::function<uint16_t()> key_watch;
};

// Runs the turns until a handler, Ctrl-Esc or Esc on the first field leaves.
void run_window(const WindowLoop& window);

// The next accept starts at `field`.
void go_to_field(Operand field);

// True when the last accept completed `field`.
bool on_field(Operand field);

// True when a field after the first one was completed last.
bool past_first_field();

// The handler of a window's last field (a placeholder) reached when its work is done:
// the action code says so (kNoAction) and the window is left.
Next finish_window();

// The keys that confirm a pause prompt: Enter, Ctrl-Enter, and no key at all (a
// Ctrl-Enter elsewhere runs through the prompt in complete-remaining mode).
bool confirms(uint16_t key);

// For the prompt `field` just completed: true when confirmed; any other key beeps
// and selects the prompt again.
bool prompt_confirmed(Operand field);

// The second of two placeholders in front of a screen's content (a menu, a list):
// going back with Esc it hands the Esc on to the first field, which leaves; going
// forward it selects `content`. True when it went back.
bool lead_in(Operand first, Operand content);

}  // namespace tagset::app
