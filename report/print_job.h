// The print job: the bytes written to the standard printer from the first one to
// the next key wait (or the end of the program) make one job. Its end hands it to
// the printer and sees it through: while the destination still works a small
// "PRINTING" window shows, Ctrl-Esc stops the job, Ctrl-Break is acted on and other
// keys are dropped (so that they cannot start another print); a failed job is
// answered in the critical-error dialog: Retry prints the whole job again, Fail and
// Ignore drop it, Abort ends the program.
#pragma once
#include <cstdint>
#include <string>

#include "core/hooks.h"
#include "platform/printer.h"

namespace tagset::report {

// How a print job ended.
enum class JobEnd : uint8_t {
  kNoJob,    // no job was open (or one is being seen through already)
  kPrinted,  // the destination took the whole job
  kFailed,   // the destination failed and the user gave the job up, or let writes fail
  kStopped,  // stopped with Ctrl-Esc while the destination still worked on it
};

// Before a write to the printer: begins a job when none is open, the first time
// also arranging for jobs to end at key waits and at the end of the program.
void begin_print_job(platform::Printer& printer);
// Ends the job under way, if any, and sees it through.
JobEnd end_print_job();

// Reads what was typed while a job is handed over or laid out: true for a Ctrl-Esc,
// every other key is dropped.
bool stop_typed();

// A printer device error answered by the user: the critical-error dialog (with the
// printer's reason, when it has one), or Fail when there is none. Abort does not come
// back: the program ends (error 71).
CriticalAnswer ask_about_printer(uint8_t device_error, const std::string& reason = "");

}  // namespace tagset::report
