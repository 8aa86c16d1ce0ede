#include "core/plain_files.h"

#include "core/runtime.h"
#include "platform/posix_files.h"

namespace tagset {

namespace {

platform::FileSystem& file_system() {
  if (has_runtime() && rt().platform().files != nullptr) return *rt().platform().files;
  static platform::PosixFileSystem machine;
  return machine;
}

}  // namespace

bool read_file_start(const std::string& path, size_t n, std::vector<uint8_t>& out) {
  platform::FileSystem& fs = file_system();
  out.assign(n, 0);
  size_t got = 0;
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return false;
  fs.read_at(h, 0, out.data(), n, &got);
  fs.close(h);
  out.resize(got);
  return true;
}

bool append_to_file(const std::string& path, std::string_view bytes) {
  platform::FileSystem& fs = file_system();
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kWrite, platform::Share::kDenyNone, &h) != 0 &&
      fs.create(path, platform::Share::kDenyNone, &h) != 0)
    return false;
  uint64_t end = 0;
  size_t put = 0;
  fs.size(h, &end);
  const bool ok = fs.write_at(h, end, bytes.data(), bytes.size(), &put) == 0 && put == bytes.size();
  fs.close(h);
  return ok;
}

}  // namespace tagset
