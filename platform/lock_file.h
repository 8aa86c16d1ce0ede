// LockFile: an exclusive lock on a file kept beside the one it guards (made when
// missing, private to the user), held for as long as the object lives, so that two
// of the user's programs never rewrite the guarded file at once. Another holder is
// waited for. Where the lock file cannot be made (or its name is a link, or no plain
// file), nothing is locked and work goes on.
#pragma once
#include <string>

namespace tagset::platform {

class LockFile {
 public:
  explicit LockFile(const std::string& path);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace tagset::platform
