#include "core/plain_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/runtime.h"

namespace tagset {

namespace {
platform::FileSystem* file_system() { return has_runtime() ? rt().platform().files : nullptr; }
}  // namespace

bool read_file_start(const std::string& path, size_t n, std::vector<uint8_t>& out) {
  out.assign(n, 0);
  size_t got = 0;
  if (platform::FileSystem* fs = file_system()) {
    platform::Handle h = -1;
    if (fs->open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return false;
    fs->read_at(h, 0, out.data(), n, &got);
    fs->close(h);
  } else {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (got < n) {
      const ssize_t r = ::read(fd, out.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    ::close(fd);
  }
  out.resize(got);
  return true;
}

bool append_to_file(const std::string& path, std::string_view bytes) {
  if (platform::FileSystem* fs = file_system()) {
    platform::Handle h = -1;
    if (fs->open(path, platform::Access::kWrite, platform::Share::kDenyNone, &h) != 0 &&
        fs->create(path, platform::Share::kDenyNone, &h) != 0)
      return false;
    uint64_t end = 0;
    size_t put = 0;
    fs->size(h, &end);
    const bool ok = fs->write_at(h, end, bytes.data(), bytes.size(), &put) == 0 && put == bytes.size();
    fs->close(h);
    return ok;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  ::close(fd);
  return done == bytes.size();
}

}  // namespace tagset
