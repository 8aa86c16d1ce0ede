// A file just made in a shared folder takes the group and permission bits of the file
// it belongs beside (a journal those of its data file), or, when it is the first of
// its kind (a new data file), of its folder: group members may read and write it as
// far as they may read and write in the folder, and besides what the umask gave it. So a member whose umask is 022 makes files that the
// others of the group can still change. Setting the group needs the user to be in it;
// what the system refuses is left as it was and reported to the caller.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_files.h"

namespace tagset::platform {

DosError PosixFileSystem::match_owner(Handle h, const std::string& like) {
  struct stat model {}, now {};
  if (::stat(like.c_str(), &model) != 0 || ::fstat(h, &now) != 0) return fail(dos_error_from_errno(errno));
  const mode_t mode = S_ISDIR(model.st_mode) ? (now.st_mode & 0666) | (model.st_mode & 0060) : model.st_mode & 0666;
  DosError result = dos::kOk;
  if (now.st_gid != model.st_gid && ::fchown(h, static_cast<uid_t>(-1), model.st_gid) != 0)
    result = fail(dos_error_from_errno(errno));
  if ((now.st_mode & 07777) != mode && ::fchmod(h, mode) != 0) result = fail(dos_error_from_errno(errno));
  return result;
}

}  // namespace tagset::platform
