#include "app/print_keys.h"

#include "core/control.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

bool stop_requested() {
  while (when(screen::key_waiting())) {
    screen::read_key();
    if (when(screen::last_key() == keys::kCtrlEsc)) return true;
  }
  return false;
}

}  // namespace tagset::app
