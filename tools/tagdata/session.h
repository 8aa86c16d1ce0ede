// A session of the data tool: a small program whose global area holds the
// application's three files, run on the POSIX files and the system clock, in which
// a subcommand works through the same file statements as the label program.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>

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

struct Io {
  std::ostream& out;
  std::ostream& err;
  bool install_signals = true;  // Ctrl-C and SIGTERM end the session at the next row
  platform::FileSystem* files = nullptr;  // the files of the current folder when null (tests give their own)
};

// Exit code of a session that a fatal error or an interruption ended.
inline constexpr int kExitAbandoned = 255;

// Runs `body` as the session's main procedure in the current folder and returns its
// result as the exit code. A fatal error shows its text on io.err and gives 255.
int run_with_files(Io& io, const std::function<int(const Files&)>& body);

// Opens `file` shared; with `repair`, put right first as the program's start does
// (schema::share_or_repair). A file that another station holds alone for a moment is
// tried again for a few seconds. With `records_only`, opened without its key files
// (files::SHARE_RECORDS). Returns the final error code (0: open shared).
uint16_t open_shared(Operand file, bool repair, bool records_only = false);

// The exclusive lock on the current folder, held while files are opened, created or
// rebuilt: the lock that the program's CREATE takes, so that no two processes make
// (or replace) the same file at once.
class FolderLock {
 public:
  FolderLock() : lock_(".") {}

 private:
  files::FolderLock lock_;
};

// Ends the session (exit code 255) at a pending Ctrl-C or termination request.
void poll_interrupt();

}  // namespace tagset::tagdata
