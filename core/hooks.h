// Hooks: the places where the runtime core calls up into the layers above it.
// The screen layer installs the windows, the report layer the print job's end, the
// program assembly the rest.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/area.h"

namespace tagset {

// What the critical-error handler is told about a failing device or disk.
struct CriticalError {
  uint8_t error = 12;          // DOS device error 0..12
  bool is_disk = false;        // a disk (block device) rather than a character device
  bool bad_fat = false;        // block device reporting a bad allocation table
  char drive = 'C';            // disk: the drive letter
  bool writing = false;        // disk: reading or writing
  std::string device_name;     // character device: 8-character driver name ("PRN     ")
  std::string reason;          // why it failed, in the system's words (UTF-8), shown above the answers; may be empty
};

enum class CriticalAnswer : uint8_t { kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3 };

struct UiHooks {
  // The Program Stop screen; returns when the user continues (Enter), ends the
  // program otherwise (through end_program).
  std::function<void(std::string_view message)> program_stop;
  // Shows one fatal-error message in the Program Halt window (with its paging).
  std::function<void(std::string_view text)> halt_message;
  // At the end of a fatal error: shows the window again and waits for one key
  // when lines were shown since the last wait.
  std::function<void()> halt_final_wait;
  // The critical-error dialog; returns the user's answer.
  std::function<CriticalAnswer(const CriticalError&)> critical_error;
  // Closes the screens a procedure opened; called when it returns.
  std::function<void(Area* procedure_area)> close_screens_of;
  // Closes every open screen (a transfer to a new main procedure).
  std::function<void()> close_all_screens;
  // Tells the user what is being done to a file while it is opened: a change that a
  // crash cut short being finished, a key file being rebuilt (the program shows it on
  // the bottom line; the data tool on standard error). May be empty.
  std::function<void(std::string_view text)> file_notice;
  // Shows the display memory on the terminal; call before any wait that is not a
  // key wait (a timed beep, printing, a rebuild) so that what is drawn is seen.
  std::function<void()> flush_display;
  // While the program waits for something that takes time (a print job): a small
  // window in the middle of the screen with `text` (lines split at '\n'), shown at
  // once; empty text takes it away again.
  std::function<void(std::string_view text)> wait_window;
  // While the program waits for another station: `text` on the bottom row, shown at
  // once; empty text puts the row back as it was.
  std::function<void(std::string_view text)> wait_line;
  // While the program waits for a lock another station holds: true when the user
  // asked to leave the screen (Ctrl-Esc typed); other keys typed stay for the next
  // read. May be empty.
  std::function<bool()> leave_requested;
  // A wait for a lock has passed its deadline (the data tool's): `text` names the
  // file and the lock. Ends the program; when empty the wait raises a fatal error.
  std::function<void(std::string_view text)> lock_timeout;
  // A termination request (SIGTERM, SIGHUP) is acted on: the data tool says so and
  // ends with an exit code of its own. When empty the program ends with 255.
  std::function<void(int signal)> terminated;
};

// The print job's end, installed by the report layer when it first prints. The key
// wait calls it, so that a job ends when the program next waits for a key.
struct PrintHooks {
  std::function<void()> end_job;
};

}  // namespace tagset
