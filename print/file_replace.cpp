#include "print/file_replace.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/link_target.h"
#include "platform/replacement_file.h"

namespace tagset::print {

bool replace_file(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target, problem;
  if (!platform::follow_links(path, &target, &problem)) {
    *error = "cannot follow " + path + ": " + problem;
    return false;
  }
  platform::ReplacementFile file;
  if (!file.open(target, &problem)) {
    *error = "cannot write in " + platform::folder_of(target) + ": " + problem;
    return false;
  }
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(file.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = "cannot write " + target + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      return false;  // the temporary file goes with `file`
    }
    done += static_cast<size_t>(n);
  }
  if (!file.commit(&problem)) {
    *error = "cannot write " + target + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace tagset::print
