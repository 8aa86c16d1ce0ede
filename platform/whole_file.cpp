#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/open_no_follow.h"

namespace tagset::platform {

namespace {

WholeFile read_open_file(int fd, std::string* out, size_t limit) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit)
    return WholeFile::kNotRead;
  out->reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out->size() + static_cast<size_t>(n) > limit) return WholeFile::kNotRead;
    if (n == 0) return WholeFile::kRead;
    out->append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

WholeFile read_whole_file(const std::string& path, std::string* out, size_t limit, Links links) {
  out->clear();
  int fd = -1;
  if (links == Links::kRefuse) {
    const OpenedName o = open_no_follow(path, O_RDONLY);
    if (o.fd < 0) return o.extended == dos::kNotPlainFile ? WholeFile::kNotRead : WholeFile::kNotOpened;
    fd = o.fd;
  } else {
    // Non-blocking, so that a FIFO does not keep the open waiting for a writer.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return WholeFile::kNotOpened;
  }
  const WholeFile read = read_open_file(fd, out, limit);
  ::close(fd);
  if (read != WholeFile::kRead) out->clear();
  return read;
}

}  // namespace tagset::platform
