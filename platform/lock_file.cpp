#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/open_no_follow.h"

namespace tagset::platform {

LockFile::LockFile(const std::string& path) {
  const int fd = open_no_follow(path, O_RDWR | O_CREAT, 0600).fd;
  if (fd < 0) return;
  int r;
  while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace tagset::platform
