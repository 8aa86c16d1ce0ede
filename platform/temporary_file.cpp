#include "platform/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tagset::platform {

std::string TemporaryFile::temporary_folder() {
  const char* t = std::getenv("TMPDIR");
  return t != nullptr && t[0] == '/' ? t : "/tmp";
}

TemporaryFile::~TemporaryFile() { close(); }

void TemporaryFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool TemporaryFile::open(std::string* problem, const std::string& folder) {
  close();
  folder_ = folder.empty() ? temporary_folder() : folder;
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return true;
  // Only a file system (or a kernel) without unnamed files makes a named one, for as
  // long as it takes to unlink it; every other failure is the folder's, told as it is.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    std::string name = folder_ + "/.tagset-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      ::unlink(name.c_str());
      return true;
    }
  }
  *problem = folder_ + ": " + std::strerror(errno);
  return false;
}

bool TemporaryFile::append(const void* data, size_t length, std::string* problem) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd_, p + done, length - done, static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without saying why has met a full disk.
      *problem = folder_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  size_ += length;
  return true;
}

long long TemporaryFile::read_at(uint64_t offset, void* data, size_t length) const {
  ssize_t n;
  do {
    n = ::pread(fd_, data, length, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n;
}

}  // namespace tagset::platform
