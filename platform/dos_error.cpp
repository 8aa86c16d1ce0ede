#include "platform/dos_error.h"

#include <cerrno>

namespace tagset::platform {

DosError dos_error_from_errno(int err) {
  switch (err) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EFBIG: return dos::kAccessDenied;
    case ENOSPC:
    case EDQUOT: return dos::kDiskFull;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kInsufficientMemory;
    case EINVAL: return dos::kInvalidAccess;
    case ENAMETOOLONG: return dos::kPathNotFound;
    case EXDEV: return dos::kNotSameDevice;
    case EAGAIN:
    case EDEADLK: return dos::kAccessDenied;
    case EIO: return dos::kInvalidData;
    default: return dos::kAccessDenied;
  }
}

}  // namespace tagset::platform
