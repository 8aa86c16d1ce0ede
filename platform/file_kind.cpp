// What a name in a folder stands for, looked at without following a symbolic link
// and without opening it: a FIFO that is opened waits for a writer, a device may do
// anything.
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix_files.h"

namespace tagset::platform {

FileKind PosixFileSystem::kind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    // A name the folder cannot show (no search right on the way) is left to the open,
    // which says why.
    return errno == ENOENT || errno == ENOTDIR ? FileKind::kMissing : FileKind::kRegular;
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(st.st_mode)) return FileKind::kFolder;
  if (S_ISLNK(st.st_mode)) return FileKind::kLink;
  return FileKind::kOther;
}

}  // namespace tagset::platform
