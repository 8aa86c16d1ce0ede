// ReplacementFile: a new file written beside an existing one (or where one is to be)
// that takes its place whole, by rename, only when it is complete, so that no reader
// ever sees half of it and a failure leaves the old file as it was. It gets the
// permissions (and, where the system allows, the owner) of the file it replaces; a
// new one gets read and write for all, less the umask.
#pragma once
#include <string>
#include <string_view>

namespace tagset::platform {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { abandon(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the temporary file ".NAME.XXXXXX" in the folder of `target` (a path whose
  // links are already followed: a link still there is replaced, never written through).
  // False with the reason in *problem.
  bool open(const std::string& target, std::string* problem);
  // The temporary file's descriptor, open for writing; -1 when none is open.
  int fd() const { return fd_; }
  // Appends `bytes` to the temporary file. False with the reason in *problem (a full
  // disk when the system takes fewer bytes without saying why).
  bool write(std::string_view bytes, std::string* problem);
  // Syncs and closes the temporary file and renames it to the target. False with the
  // reason in *problem; the temporary file is then gone and the target untouched.
  bool commit(std::string* problem);
  // Closes and removes the temporary file; the target stays as it was.
  void abandon();

 private:
  int fd_ = -1;
  std::string target_, temporary_;
};

}  // namespace tagset::platform
