// What a name in a folder stands for, looked at without following a symbolic link
// and without opening it: a FIFO that is opened waits for a writer, a device may do
// anything.
#include "platform/open_no_follow.h"
#include "platform/posix_files.h"

namespace tagset::platform {

FileKind PosixFileSystem::kind(const std::string& path) {
  switch (kind_of_name(path)) {
    case NameKind::kMissing: return FileKind::kMissing;
    case NameKind::kPlainFile: return FileKind::kRegular;
    case NameKind::kLink: return FileKind::kLink;
    case NameKind::kFolder: return FileKind::kFolder;
    case NameKind::kOther: break;
  }
  return FileKind::kOther;
}

}  // namespace tagset::platform
