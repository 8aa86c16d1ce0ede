// The keyboard check of the print loops: keys typed while labels or lists print
// are read and dropped, and Ctrl-Esc asks the loop to stop.
#pragma once
#include "core/operand.h"

namespace tagset::app {

// Reads the keys that are waiting, one after another, through the read-key routine
// (the print job under way goes on).
// True as soon as one of them is Ctrl-Esc (the keys after it stay waiting); the key
// is judged as read, because Ctrl-Esc is an alert key that the routine gives back as
// Enter.
bool stop_requested();

// The check between two sections of a report: on Ctrl-Esc the report is closed (its
// footer ends the page) and the running procedure ends.
void stop_report_on_request(Operand report);

}  // namespace tagset::app
