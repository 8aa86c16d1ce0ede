#include "tools/tagdata/import_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tagset::tagdata {

namespace {

constexpr size_t kChunk = 1 << 16;

std::string mib(size_t n) { return std::to_string(n >> 20) + " MiB"; }

class Closer {
 public:
  explicit Closer(int fd) : fd_(fd) {}
  ~Closer() { ::close(fd_); }
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;

 private:
  int fd_;
};

}  // namespace

bool read_import_bytes(const std::string& path, std::string* bytes, std::string* problem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *problem = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  Closer closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    *problem = "cannot read " + path + ": is a folder";
    return false;
  }
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMostFileBytes) {
    *problem = path + " is larger than " + mib(kMostFileBytes) + ", more than an address book holds: split it";
    return false;
  }
  bytes->clear();
  if (S_ISREG(st.st_mode)) bytes->reserve(static_cast<size_t>(st.st_size));
  size_t line_start = 0;  // where the line being read began
  size_t line = 1;
  for (;;) {
    const size_t at = bytes->size();
    bytes->resize(at + kChunk);
    const ssize_t n = ::read(fd, bytes->data() + at, kChunk);
    if (n < 0 && errno == EINTR) {
      bytes->resize(at);
      continue;
    }
    if (n < 0) {
      const int e = errno;
      bytes->clear();
      *problem = "cannot read " + path + ": " + std::strerror(e);
      return false;
    }
    bytes->resize(at + static_cast<size_t>(n));
    if (n == 0) return true;
    for (const char* p = bytes->data() + at, *end = bytes->data() + bytes->size();;) {
      p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (p == nullptr) break;
      ++line;
      line_start = static_cast<size_t>(++p - bytes->data());
    }
    if (bytes->size() - line_start > kMostLineBytes) {
      bytes->clear();
      bytes->shrink_to_fit();
      *problem = path + ": line " + std::to_string(line) + " is longer than " + mib(kMostLineBytes) +
                 ", longer than any row or card: this is no CSV or vCard file";
      return false;
    }
    if (bytes->size() > kMostFileBytes) {
      bytes->clear();
      bytes->shrink_to_fit();
      *problem = path + " is larger than " + mib(kMostFileBytes) + ", more than an address book holds: split it";
      return false;
    }
  }
}

}  // namespace tagset::tagdata
