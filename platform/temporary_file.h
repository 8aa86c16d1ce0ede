// TemporaryFile: a file for the program's scratch work (sort runs), in $TMPDIR (else
// /tmp), that has no name from the moment it exists: made with O_TMPFILE where the
// file system can, else made with mkstemp and unlinked at once. It is gone when it is
// closed, however the program ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tagset::platform {

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // False with the reason in *problem ("/tmp: No space left on device").
  bool open(std::string* problem);
  bool is_open() const { return fd_ >= 0; }
  // Appends `length` bytes at the end. False with the reason in *problem.
  bool append(const void* data, size_t length, std::string* problem);
  // Reads up to `length` bytes from `offset`; the number read (0 at the end), -1 on failure.
  long long read_at(uint64_t offset, void* data, size_t length) const;
  uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string folder_;
};

}  // namespace tagset::platform
