// MemFiles: a small in-memory file system for report tests. Files are byte
// strings by name; writes can be made to fail or to stop short.
#pragma once
#include <map>
#include <string>

#include "platform/files.h"

namespace tagset::testing {

class MemFiles final : public platform::FileSystem {
 public:
  std::map<std::string, std::string> files;      // name -> contents
  platform::DosError create_error = 0;           // create fails with this
  platform::DosError write_error = 0;            // writes fail with this
  size_t short_write = static_cast<size_t>(-1);  // writes take at most this many bytes
  int open_handles() const { return static_cast<int>(open_.size()); }

  platform::DosError open(const std::string& path, platform::Access, platform::Share, platform::Handle* out) override {
    if (!files.count(path)) return platform::dos::kFileNotFound;
    return give(path, out);
  }
  platform::DosError create(const std::string& path, platform::Share, platform::Handle* out) override {
    if (create_error) return create_error;
    files[path].clear();
    return give(path, out);
  }
  platform::DosError close(platform::Handle h) override {
    return open_.erase(h) ? platform::dos::kOk : platform::dos::kInvalidHandle;
  }
  platform::DosError read_at(platform::Handle, uint64_t, void*, size_t, size_t*) override {
    return platform::dos::kAccessDenied;
  }
  platform::DosError write_at(platform::Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) override {
    *put = 0;
    if (!open_.count(h)) return platform::dos::kInvalidHandle;
    if (write_error) return write_error;
    std::string& f = files[open_[h]];
    const size_t take = std::min(n, short_write);
    if (f.size() < offset + take) f.resize(offset + take);
    f.replace(offset, take, static_cast<const char*>(buf), take);
    *put = take;
    return platform::dos::kOk;
  }
  platform::DosError size(platform::Handle h, uint64_t* out) override {
    *out = files[open_[h]].size();
    return platform::dos::kOk;
  }
  platform::DosError lock(platform::Handle, uint64_t, uint64_t, bool) override { return platform::dos::kOk; }
  platform::DosError unlock(platform::Handle, uint64_t, uint64_t) override { return platform::dos::kOk; }
  platform::DosError sync(platform::Handle) override { return platform::dos::kOk; }
  platform::DosError truncate(platform::Handle, uint64_t) override { return platform::dos::kAccessDenied; }
  platform::DosError lock_folder(const std::string&, platform::Handle*) override {
    return platform::dos::kAccessDenied;
  }
  platform::DosError remove(const std::string& path) override {
    return files.erase(path) ? platform::dos::kOk : platform::dos::kFileNotFound;
  }
  platform::DosError rename(const std::string&, const std::string&) override { return platform::dos::kAccessDenied; }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  bool is_char_device(platform::Handle) override { return false; }
  std::string full_path(const std::string& path) override { return "/data/" + path; }
  platform::DosError extended_error() override { return 0; }

 private:
  platform::DosError give(const std::string& path, platform::Handle* out) {
    *out = next_++;
    open_[*out] = path;
    return platform::dos::kOk;
  }
  std::map<platform::Handle, std::string> open_;
  platform::Handle next_ = 3;
};

}  // namespace tagset::testing
