// The error model: the current error code that statements set, the last DOS
// error, and the two ways out that never return.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "format/error_codes.h"
#include "platform/dos_error.h"

namespace tagset {

uint16_t error_code();
std::string error_text();                 // the message of the current code
std::string error_text(uint16_t code);    // "" for 0 and 28, the custom message for kErrCustomMessage
void set_error(uint16_t code);
// Notes a failed (or, with 0, successful) DOS call as the last DOS error.
void set_dos_error(platform::DosError error, platform::DosError extended = 0);

// The error code a failed DOS call leaves: its own number, except what the DOS numbers
// cannot say, which is error 999 with the custom message: a full disk ("DISK FULL -
// FREE SOME DISK SPACE"), and a name refused as a link or as no plain file (access
// denied with the extended error that says so), named by the last part of `path`:
// "NAMES.JNL IS A LINK - NOT USED", "NAMES.DAT IS NOT A PLAIN FILE" (short enough for the
// Program Stop window with any of the names).
uint16_t error_for_dos(platform::DosError e, platform::DosError extended = 0, std::string_view path = {});
inline constexpr uint16_t kErrDiskFull = kErrCustomMessage;

// Internal fault codes (above 72).
inline constexpr uint16_t kErrReadOperand = 1000;
inline constexpr uint16_t kErrWriteOperand = 1001;
inline constexpr uint16_t kErrNoLong = 1002;
inline constexpr uint16_t kErrNoReal = 1003;
inline constexpr uint16_t kErrNoString = 1004;
inline constexpr uint16_t kErrFrames = 1005;
inline constexpr uint16_t kErrNoContext = 1006;
inline constexpr uint16_t kErrNoFlag = 1007;
inline constexpr uint16_t kErrRestoreArea = 1008;
inline constexpr uint16_t kErrMissingOperand = 1011;
inline constexpr uint16_t kErrCloseFailed = 1014;       // a data file's handle would not close
inline constexpr uint16_t kErrKeyParentMissing = 1019;  // a key node's parent has no entry for it

// Shows the Program Halt window, appends the report to TRELVON.DMP and ends the
// program with exit code 255. `handle`: the DOS handle of the file concerned, whose
// full name (from the table of open files) then replaces the statement text.
[[noreturn]] void fatal_error(std::string_view statement_text, uint16_t code, int handle = -1);

// The exit code of a run that cannot end in the ordinary way (every ordinary end
// gives 0): too many command-line arguments, a fatal error, a file the program cannot
// go on without.
inline constexpr int kExitFailure = 255;
// The exit code when the user chooses Abort at a printer or disk error.
inline constexpr int kExitAborted = 3;
// The exit code when a signal (SIGTERM, SIGHUP) ends the run: 128 and its number, as
// the shell reports a process that a signal ended.
constexpr int exit_code_of_signal(int signal_number) { return 128 + signal_number; }

// Ends the run: the exit steps run once and the program entry returns `exit_code`.
[[noreturn]] void end_program(int exit_code);

}  // namespace tagset
