#include "platform/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tagset::platform {

std::string temp_folder() {
  const char* v = std::getenv("TMPDIR");
  return v != nullptr && *v != '\0' ? std::string(v) : std::string("/tmp");
}

int open_unnamed_file(const std::string& folder, std::string* problem) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // Only a file system (or a kernel) without unnamed files makes a named one and
  // removes the name; every other failure is the folder's and is told as it is.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    *problem = std::strerror(errno);
    return -1;
  }
  std::string name = folder + "/.tagset-spool-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *problem = std::strerror(errno);
    return -1;
  }
  ::unlink(name.c_str());
  return fd;
}

}  // namespace tagset::platform
