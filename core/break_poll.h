// Ctrl-Break and the stop statement. The break flag and the termination request
// are raised asynchronously (signals, a Ctrl-C typed at the terminal) and acted on
// only here, at the polls after every decision and inside the keyboard wait.
#pragma once
#include <string_view>

#include "core/operand.h"

namespace tagset {

// Acts on a pending termination request (SIGTERM, SIGHUP: the program ends
// through the exit steps with exit code 255) or Ctrl-Break (the Program Stop
// screen with "Ctrl-Break"; while that screen is up, the abort: error 70, exit 0).
void poll_break();
// The poll of a wait that reads no keys (for a lock or a held record): the terminal
// first takes in what was typed, so a Ctrl-C typed meanwhile is seen (other keys stay
// queued for the next read).
void poll_break_while_waiting();

// The stop statement: no message shows "NO REASON GIVEN"; a message given as a
// value (anything but a string constant) is shown between apostrophes unless it
// is 252 characters or longer. Returns when the user continues.
void stop_statement(Operand message = kOmitted);

// The Program Stop screen with `text` (cut to its first 46 characters, blanks
// trimmed); returns at once when switch C suppresses it.
void show_stop_screen(std::string_view text);

// Ctrl-Break while the Program Stop screen is shown: error 70, exit code 0.
[[noreturn]] void abort_by_break();

}  // namespace tagset
