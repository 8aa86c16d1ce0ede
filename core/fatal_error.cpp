#include <string>

#include "core/errors.h"
#include "core/runtime.h"

namespace tagset {

void fatal_error(std::string_view statement_text, uint16_t code, int handle) {
  Runtime& r = rt();
  if (!r.in_fatal_error) {
    r.in_fatal_error = true;
    r.unwind_contexts();
    std::string text = std::string(statement_text) + "\r\nERROR CODE:" + std::to_string(code) + " " +
                       (code < 73 ? error_text(code) : std::string("** INTERNAL ERROR **")) + "\r\n";
    if (r.ui.halt_message) r.ui.halt_message(text);
    r.error = 72;
  }
  end_program(255);
}

}  // namespace tagset
