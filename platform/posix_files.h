// PosixFileSystem: the FileSystem on POSIX files, with DOS share modes between
// processes emulated by open-file-description locks on bytes far beyond any data.
//
// Share-mode marker bytes (each opener holds a read lock on the ones that apply):
//   kShareBase + 0   the opener has read access
//   kShareBase + 1   the opener has write access
//   kShareBase + 2   the opener denies writing to others
//   kShareBase + 3   the opener denies reading to others
// An open is refused (DOS error 5, extended error 32) when another open file
// description holds a marker that conflicts with the access or share requested.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/open_no_follow.h"

namespace tagset::platform {

inline constexpr uint64_t kShareBase = 0x7FFFFFFF00000000ULL;

class PosixFileSystem final : public FileSystem {
 public:
  DosError open(const std::string& path, Access access, Share share, Handle* out) override;
  DosError create(const std::string& path, Share share, Handle* out) override;
  DosError close(Handle h) override;
  DosError read_at(Handle h, uint64_t offset, void* buf, size_t n, size_t* got) override;
  DosError write_at(Handle h, uint64_t offset, const void* buf, size_t n, size_t* put) override;
  DosError size(Handle h, uint64_t* out) override;
  DosError lock(Handle h, uint64_t offset, uint64_t length, bool wait) override;
  DosError lock_shared(Handle h, uint64_t offset, uint64_t length) override;
  DosError unlock(Handle h, uint64_t offset, uint64_t length) override;
  bool locked_elsewhere(Handle h, uint64_t offset, uint64_t length) override;
  DosError truncate(Handle h, uint64_t size) override;
  DosError sync(Handle h) override;
  DosError lock_folder(const std::string& folder, Handle* out) override;
  DosError remove(const std::string& path) override;
  DosError rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& path) override;
  bool is_char_device(Handle h) override;
  std::string full_path(const std::string& path) override;
  DosError extended_error() override { return extended_; }
  bool is_local(Handle h) override;
  const uint8_t* map_view(Handle h, size_t length) override;
  void unmap_view(const uint8_t* view, size_t length) override;
  uint64_t view_faults() const override;
  // (platform/file_kind.cpp, platform/file_identity.cpp, platform/file_owner.cpp)
  FileKind kind(const std::string& path) override;
  uint64_t identity(Handle h) override;
  DosError match_owner(Handle h, const std::string& like) override;

 private:
  DosError fail(DosError e, DosError extended = 0);
  DosError fail_open(const std::string& path, const OpenedName& o);
  DosError claim_share(Handle h, Access access, Share share);
  DosError extended_ = 0;
};

}  // namespace tagset::platform
