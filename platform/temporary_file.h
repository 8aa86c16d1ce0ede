// TemporaryFile: a file for the program's scratch work (sort runs, print jobs too large
// for memory), in $TMPDIR (else /tmp), that has no name from the moment it exists:
// made with O_TMPFILE where the file system can, else made with mkstemp and unlinked
// at once. It is readable and writable by its maker alone, no one else can open it,
// and it is gone with its bytes when it is closed, however the program ends.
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

  // $TMPDIR when it is an absolute path, else /tmp.
  static std::string temporary_folder();

  // Makes the file in `folder` (empty: the temporary folder now). False with the
  // reason in *problem ("/tmp: No space left on device").
  bool open(std::string* problem, const std::string& folder = {});
  bool is_open() const { return fd_ >= 0; }
  // The file and its bytes are gone; it may be opened again.
  void close();
  // Appends `length` bytes at the end. False with the reason in *problem.
  bool append(const void* data, size_t length, std::string* problem);
  // Reads up to `length` bytes from `offset`; the number read (0 at the end), -1 on failure.
  long long read_at(uint64_t offset, void* data, size_t length) const;
  uint64_t size() const { return size_; }
  // The folder it was made in.
  const std::string& folder() const { return folder_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string folder_;
};

}  // namespace tagset::platform
