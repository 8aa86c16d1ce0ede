// FIND on the address list: a small window over the list's bottom lines takes a text;
// Enter puts the list's bar on the first person from the marked one on who has it in
// any field (schema/find_text.h), round from the top after the last, and the window
// stays: Enter again, or the key that opened it, goes on to the match after. Esc goes
// back to the list, the bar where it is.
#pragma once
#include <cstdint>
#include <string>

#include "core/operand.h"

namespace tagset {
class ProcedureBuilder;
}

namespace tagset::app {

class Browse;

struct FindWindow {
  Operand screen = kOmitted, text = kOmitted;
  Operand text_field = kOmitted, done = kOmitted;
  int32_t found_at = 0;    // the record the last search put the bar on (0: none)
  std::string found_text;  // and the text it found there
};

// Declares the window in the address list's area.
FindWindow declare_find_window(ProcedureBuilder& b);

// The find key on the list: the window, until it is left.
void find_in_list(FindWindow& w, Browse& list);

}  // namespace tagset::app
