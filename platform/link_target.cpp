#include "platform/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tagset::platform {

namespace {
constexpr int kMostLinks = 40;  // as the kernel's own limit on a chain of links
}  // namespace

bool follow_links(std::string path, std::string* out, std::string* problem) {
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = path;
      return true;
    }
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0) {
      *problem = std::strerror(n < 0 ? errno : ENOENT);
      return false;
    }
    const std::string link(buf.data(), static_cast<size_t>(n));
    path = link.front() == '/' ? link : folder_of(path) + "/" + link;
  }
  *problem = std::strerror(ELOOP);
  return false;
}

}  // namespace tagset::platform
