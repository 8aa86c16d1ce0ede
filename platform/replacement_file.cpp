#include "platform/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tagset::platform {

bool ReplacementFile::open(const std::string& target, std::string* problem) {
  abandon();
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string name = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    *problem = std::strerror(errno);
    return false;
  }
  struct stat st;
  // The target itself: a link there is never taken for the file it leads to.
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the owner or root may give a file away; the new file keeps ours.
    }
    ::fchmod(fd, st.st_mode & 0777);  // never set-user-ID or set-group-ID on a new file
  } else {
    // mkstemp makes the file private; what the user writes out is no secret of ours.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  fd_ = fd;
  target_ = target;
  temporary_ = name;
  return true;
}

bool ReplacementFile::write(std::string_view bytes, std::string* problem) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *problem = std::strerror(fd_ < 0 ? EBADF : n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplacementFile::commit(std::string* problem) {
  if (fd_ < 0) {
    *problem = std::strerror(EBADF);
    return false;
  }
  int err = ::fsync(fd_) == 0 ? 0 : errno;
  if (::close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;
  fd_ = -1;
  if (err == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    *problem = std::strerror(err);
    abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacementFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace tagset::platform
