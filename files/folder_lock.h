// The lock of a folder (FileSystem::lock_folder): held while files in it are made or
// replaced, by CREATE and by the data tool, so that two stations never do so at once.
// Taken again while a station holds it, it is the same lock (it counts).
#pragma once
#include <string>

#include "platform/files.h"

namespace tagset::files {

class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // The handle on the locked folder (sync it to make new names last), or -1.
  platform::Handle handle() const { return h_; }

 private:
  std::string folder_;
  platform::Handle h_ = -1;
};

}  // namespace tagset::files
