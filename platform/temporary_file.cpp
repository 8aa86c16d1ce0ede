#include "platform/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tagset::platform {

namespace {

std::string temporary_folder() {
  const char* t = std::getenv("TMPDIR");
  return t != nullptr && t[0] == '/' ? t : "/tmp";
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TemporaryFile::open(std::string* problem) {
  folder_ = temporary_folder();
  size_ = 0;
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return true;
  // A file system without O_TMPFILE: a name for as long as it takes to unlink it.
  std::string name = folder_ + "/tagset-sort-XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    *problem = folder_ + ": " + std::strerror(errno);
    return false;
  }
  ::unlink(name.c_str());
  return true;
}

bool TemporaryFile::append(const void* data, size_t length, std::string* problem) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd_, p + done, length - done, static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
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
