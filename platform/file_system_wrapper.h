// FileSystemWrapper: a file system that hands every call to another one, for
// wrappers that change or watch a few calls (count them, slow them, fail them) and
// leave the rest as they are.
#pragma once
#include "platform/files.h"

namespace tagset::platform {

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  FileSystem& target() { return target_; }

  DosError open(const std::string& p, Access a, Share s, Handle* h) override { return target_.open(p, a, s, h); }
  DosError create(const std::string& p, Share s, Handle* h) override { return target_.create(p, s, h); }
  DosError close(Handle h) override { return target_.close(h); }
  DosError read_at(Handle h, uint64_t o, void* b, size_t n, size_t* g) override { return target_.read_at(h, o, b, n, g); }
  DosError write_at(Handle h, uint64_t o, const void* b, size_t n, size_t* p) override {
    return target_.write_at(h, o, b, n, p);
  }
  DosError size(Handle h, uint64_t* o) override { return target_.size(h, o); }
  DosError lock(Handle h, uint64_t o, uint64_t l, bool w) override { return target_.lock(h, o, l, w); }
  DosError lock_shared(Handle h, uint64_t o, uint64_t l) override { return target_.lock_shared(h, o, l); }
  DosError unlock(Handle h, uint64_t o, uint64_t l) override { return target_.unlock(h, o, l); }
  bool locked_elsewhere(Handle h, uint64_t o, uint64_t l) override { return target_.locked_elsewhere(h, o, l); }
  DosError truncate(Handle h, uint64_t n) override { return target_.truncate(h, n); }
  DosError sync(Handle h) override { return target_.sync(h); }
  DosError lock_folder(const std::string& f, Handle* h) override { return target_.lock_folder(f, h); }
  DosError remove(const std::string& p) override { return target_.remove(p); }
  DosError rename(const std::string& a, const std::string& b) override { return target_.rename(a, b); }
  bool exists(const std::string& p) override { return target_.exists(p); }
  bool is_char_device(Handle h) override { return target_.is_char_device(h); }
  std::string full_path(const std::string& p) override { return target_.full_path(p); }
  DosError extended_error() override { return target_.extended_error(); }
  bool is_local(Handle h) override { return target_.is_local(h); }
  const uint8_t* map_view(Handle h, size_t n) override { return target_.map_view(h, n); }
  void unmap_view(const uint8_t* v, size_t n) override { target_.unmap_view(v, n); }
  uint64_t view_faults() const override { return target_.view_faults(); }
  FileKind kind(const std::string& p) override { return target_.kind(p); }
  uint64_t identity(Handle h) override { return target_.identity(h); }
  DosError match_owner(Handle h, const std::string& like) override { return target_.match_owner(h, like); }

 private:
  FileSystem& target_;
};

}  // namespace tagset::platform
