#include "print/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/link_target.h"

namespace tagset::print {

namespace {

std::string why(const char* what, const std::string& name, int err) {
  return std::string(what) + " " + name + ": " + std::strerror(err);
}

// A temporary file beside `path`, open for writing, with the permissions of the file
// it is to replace (a new one's: read and write for all, less the umask).
int open_beside(const std::string& path, std::string* temp, std::string* error) {
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string name = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + base + ".XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());
  if (fd < 0) {
    *error = why("cannot write in", platform::folder_of(path), errno);
    return -1;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // mkstemp makes the file private; a printed page is no secret of the program's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  *temp = buf.data();
  return fd;
}

// Writes `bytes` to the open temporary file `fd`, syncs and closes it, and renames it
// to `path`. On failure the temporary file is removed and `path` is untouched.
bool finish_beside(int fd, const std::string& temp, const std::string& path, std::string_view bytes,
                   std::string* error) {
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    *error = why("cannot write", path, err);
    return false;
  }
  return true;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes, std::string* error) {
  std::string target;
  std::string problem;
  if (!platform::follow_links(path, &target, &problem)) {
    *error = "cannot follow " + path + ": " + problem;
    return false;
  }
  std::string temp;
  const int fd = open_beside(target, &temp, error);
  if (fd < 0) return false;
  return finish_beside(fd, temp, target, bytes, error);
}

}  // namespace tagset::print
