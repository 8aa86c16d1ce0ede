// Reading keys: the wait (display flushed, printer job ended, break flag polled,
// screen blanker), help keys, alert ranges, and the bell.
#pragma once
#include <cstdint>
#include <functional>

#include "core/operand.h"

namespace tagset::screen {

// Waits for one key and returns its application code; F1 and Shift-F1 open help
// when a topic is set; an alert key comes back as Enter with alert_flag() set.
uint16_t read_key();
// read_key for a key typed while a print job is under way (the print loops' check):
// the job goes on, where a key wait would end it, and F1 is a key like any other
// (help would end the job half printed).
uint16_t read_typed_key();
// One key straight from the keyboard (no help, no alert handling); the display is
// flushed first. Input that has ended ends the program as the Program Stop screen's Esc.
uint16_t wait_key();
// The wait itself: kBreak (with `break_returns`) when the break flag was raised,
// kClosed when input has ended; the caller decides what follows.
enum class RawWait { kKey, kBreak, kClosed };
// A key wait ends the current print job unless `end_print_job` is false (the
// critical-error dialog waits in the middle of one).
RawWait wait_key_raw(uint16_t* code, bool break_returns, bool end_print_job = true);
// True when a key is waiting (does not block).
bool key_waiting();
// While the program waits for another station: true when Ctrl-Esc was typed; the
// other keys typed meanwhile are kept for the next key waits, in their order.
bool leave_typed();

// While read_key waits for a key (not in help, not during a print), `watch` is asked
// every `every_ms` milliseconds; a code it gives back (keys::kWatchKey, say) ends the
// wait as if that key had been pressed, 0 lets it go on. An empty watch: none.
void set_key_watch(std::function<uint16_t()> watch, int every_ms);

uint16_t last_key();
bool alert_flag();
// The statement: adds [low, high] (high omitted = low) to the first empty of the 16
// slots, a seventeenth range is not stored; both omitted: empties the table.
void alert_key(Operand low, Operand high);
void add_alert(uint16_t low, uint16_t high);
void clear_alerts();
void set_alert_checking(bool on);
bool alert_checking();

}  // namespace tagset::screen
