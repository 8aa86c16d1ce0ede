// Opening a file by a name the program chose (a data, key or journal file, a
// temporary file, the dump, the user's state), never through a link: whoever else may
// write in the folder may have put one there to have the program write elsewhere.
// A symbolic link at the end of the name is refused, as is a file with a second name
// (a hard link) when it is opened for writing, and anything that is no plain file (a
// FIFO, a device, a socket): such a name is never opened, so that nothing behind it is
// read, written or waited for. Refusals are access denied (5) with the extended error
// that says why (kLinkRefused, kNotPlainFile).
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/dos_error.h"

namespace tagset::platform {

struct OpenedName {
  int fd = -1;                   // -1 when refused or failed
  DosError error = dos::kOk;     // when fd is -1
  DosError extended = dos::kOk;  // the refusal's reason, or the error again
  bool already_there = false;    // O_EXCL found the name taken (by anything)
};

// open(2) of `path` with `flags` (the access, O_CREAT, O_EXCL, O_APPEND, O_TRUNC) and
// `mode` for a new file, checked as above; O_CLOEXEC is added. O_TRUNC cuts the file
// only once it has passed the checks.
OpenedName open_no_follow(const std::string& path, int flags, mode_t mode = 0666);

// What is at `path` itself, a link not followed: nothing, a plain file, a link, a
// folder or anything else.
enum class NameKind : uint8_t { kMissing, kPlainFile, kLink, kFolder, kOther };
NameKind kind_of_name(const std::string& path);

}  // namespace tagset::platform
