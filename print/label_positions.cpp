#include "print/label_positions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "print/file_replace.h"

namespace tagset::print {

namespace {

std::map<std::string, int> read_all(const std::string& path) {
  std::map<std::string, int> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    char* end = nullptr;
    const long cell = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() + tab || cell < 1 || cell > 100000) continue;
    out[line.substr(tab + 1)] = static_cast<int>(cell);
  }
  return out;
}

// Makes every folder of `path`'s parent, private to the user as state folders are.
bool make_parents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Holds `path`.lock locked for as long as it lives, so that two of the user's programs
// ending label jobs at once do not each write the file as they read it, the later
// dropping what the earlier remembered. Without a lock file it goes on unlocked.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::string LabelPositions::default_path() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/tagset/label-positions";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/tagset/label-positions";
  return "";
}

int LabelPositions::next_cell(const std::string& stock, int labels_per_sheet) const {
  if (path_.empty()) return 1;
  const auto all = read_all(path_);
  const auto it = all.find(stock);
  if (it == all.end() || it->second > labels_per_sheet) return 1;
  return it->second;
}

bool LabelPositions::remember(const std::string& stock, int next_cell) {
  if (path_.empty() || stock.empty() || stock.find('\n') != std::string::npos) return false;
  if (!make_parents(path_)) return false;
  const FileLock lock(path_);
  auto all = read_all(path_);
  all[stock] = next_cell;
  std::ostringstream out;
  for (const auto& [name, cell] : all) out << cell << '\t' << name << '\n';
  std::string error;
  return replace_file(path_, out.str(), &error);
}

}  // namespace tagset::print
