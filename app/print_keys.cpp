#include "app/print_keys.h"

#include "app/print_output.h"
#include "core/calls.h"
#include "core/flow.h"
#include "report/report.h"
#include "screen/keyboard.h"
#include "screen/keys.h"

namespace tagset::app {

bool stop_requested() {
  while (when(screen::key_waiting())) {
    screen::read_typed_key();
    if (when(screen::last_key() == keys::kCtrlEsc)) return true;
  }
  return false;
}

void stop_report_on_request(Operand report) {
  if (stop_requested()) {
    report::close_report(report);
    finish_print_job();
    return_from();
  }
}

}  // namespace tagset::app
