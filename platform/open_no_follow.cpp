#include "platform/open_no_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tagset::platform {

namespace {

OpenedName refused(DosError why) { return OpenedName{-1, dos::kAccessDenied, why, false}; }

// Why the name cannot be opened, from what is there; kOk when it is a plain file (or a
// folder, which open reports itself) or nothing.
DosError refusal_of(const std::string& path, bool writing) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return dos::kOk;
  if (S_ISLNK(st.st_mode)) return dos::kLinkRefused;
  if (S_ISDIR(st.st_mode)) return dos::kOk;
  if (!S_ISREG(st.st_mode)) return dos::kNotPlainFile;
  if (writing && st.st_nlink > 1) return dos::kLinkRefused;
  return dos::kOk;
}

}  // namespace

OpenedName open_no_follow(const std::string& path, int flags, mode_t mode) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  const bool truncate = (flags & O_TRUNC) != 0;
  // Looked at before the open, so that a device is never opened at all (opening some
  // does something), and again through the descriptor, for a name changed meanwhile.
  if (DosError why = refusal_of(path, writing)) return refused(why);
  // Non-blocking, so that a FIFO put in place meanwhile does not keep the open waiting.
  const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP || err == ENXIO || err == EMLINK) {
      if (DosError why = refusal_of(path, writing)) return refused(why);
      if (err == ELOOP) return refused(dos::kLinkRefused);
    }
    const DosError e = dos_error_from_errno(err);
    return OpenedName{-1, e, e, err == EEXIST};
  }
  struct stat st {};
  DosError why = dos::kOk;
  if (::fstat(fd, &st) != 0) {
    why = dos::kNotPlainFile;
  } else if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return OpenedName{-1, dos::kAccessDenied, dos::kAccessDenied, false};
  } else if (!S_ISREG(st.st_mode)) {
    why = dos::kNotPlainFile;
  } else if (writing && st.st_nlink > 1) {
    why = dos::kLinkRefused;
  }
  if (why != dos::kOk) {
    ::close(fd);
    return refused(why);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (truncate && ::ftruncate(fd, 0) != 0) {
    const DosError e = dos_error_from_errno(errno);
    ::close(fd);
    return OpenedName{-1, e, e, false};
  }
  return OpenedName{fd, dos::kOk, dos::kOk, false};
}

NameKind kind_of_name(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return NameKind::kMissing;
  if (S_ISLNK(st.st_mode)) return NameKind::kLink;
  if (S_ISREG(st.st_mode)) return NameKind::kPlainFile;
  if (S_ISDIR(st.st_mode)) return NameKind::kFolder;
  return NameKind::kOther;
}

}  // namespace tagset::platform
