// A session of the data tool: a small program whose global area holds the
// application's three files, run on the POSIX files and the system clock, in which
// a subcommand works through the same file statements as the label program.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "core/operand.h"
#include "files/folder_lock.h"
#include "platform/files.h"
#include "schema/app_files.h"

namespace tagset::tagdata {

struct Files {
  schema::NamesFile names;
  schema::ReturnsFile ret;
  schema::CategoryFile cat;
};

// How long a lock that another process holds is waited for, by default.
inline constexpr uint32_t kDefaultLockWait = 30;

struct Io {
  std::ostream& out;
  std::ostream& err;
  bool install_signals = true;  // Ctrl-C and SIGTERM end the session within moments
  platform::FileSystem* files = nullptr;  // the files of the current folder when null (tests give their own)
  uint32_t lock_wait = kDefaultLockWait;  // seconds (--wait)
};

// Exit code of a session that a fatal error ended, or a lock waited for in vain.
inline constexpr int kExitAbandoned = 255;
// A session ended by a signal exits with 128 and its number (130 SIGINT, 143 SIGTERM).
inline constexpr int kExitBySignal = 128;

// Runs `body` as the session's main procedure in the current folder and returns its
// result as the exit code. A fatal error shows its text on io.err and gives 255.
int run_with_files(Io& io, const std::function<int(const Files&)>& body);

// Opens `file` shared; with `repair`, put right first as the program's start does
// (schema::share_or_repair). A file that another station holds alone for a moment is
// tried again for a few seconds. With `records_only`, opened without its key files
// (files::SHARE_RECORDS). Returns the final error code (0: open shared).
uint16_t open_shared(Operand file, bool repair, bool records_only = false);

// The exclusive lock on the current folder, held while files are created or rebuilt:
// the lock that the program's CREATE takes, so that no two processes make (or
// replace) the same file at once.
class FolderLock {
 public:
  FolderLock() : lock_(".") {}

 private:
  files::FolderLock lock_;
};

// Ends the session at a pending Ctrl-C (SIGINT) or termination request (SIGTERM,
// SIGHUP), with a message and exit code 128 + the signal's number. A change under way
// is dropped, so the files stay as they were before it.
void poll_interrupt();
// What the message of such an end adds (for example "nothing was imported"); empty
// for nothing.
void say_when_stopped(std::string text);
// The same check outside a session (the checker): true, with the message, when the
// tool is to stop; *exit_code gets the code.
bool stopped_by_signal(Io& io, int* exit_code);

}  // namespace tagset::tagdata
