#include "tools/tagdata_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/link_target.h"
#include "platform/quiet_write.h"

namespace tagset::tagdata {

// A stream buffer over a file descriptor that remembers the first failed write.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), data_(1 << 16) { setp(data_.data(), data_.data() + data_.size()); }
  int error() const { return error_; }

 protected:
  int overflow(int c) override {
    if (!drain()) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* p = pbase();
    while (p < pptr() && error_ == 0) {
      const ssize_t n = platform::write_quietly(fd_, p, static_cast<size_t>(pptr() - p));
      if (n < 0) error_ = errno;
      else p += n;
    }
    setp(data_.data(), data_.data() + data_.size());
    return error_ == 0;
  }

  int fd_;
  std::vector<char> data_;
  int error_ = 0;
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& path, std::string* problem) {
  if (!platform::follow_links(path, &target_, problem)) return false;
  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    *problem = "is a folder";
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or FIFO: written as it is (a FIFO waits here for its reader).
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    std::string name = platform::folder_of(target_) + "/.tagdata-XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ >= 0) {
      temporary_ = name;
      mode_t mode = 0;
      if (exists) {
        mode = st.st_mode & 0777;
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
          // Only the owner or root may give a file away; the new file keeps ours.
        }
      } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
      if (::fchmod(fd_, mode) != 0) {
        // A file of our own just made: its mode stays 0600 at worst.
      }
    }
  }
  if (fd_ < 0) {
    *problem = std::strerror(errno);
    return false;
  }
  buffer_ = std::make_unique<Buffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  return true;
}

std::string OutputFile::write_error() const {
  const int e = buffer_ ? buffer_->error() : 0;
  return e == 0 ? std::string() : std::strerror(e);
}

bool OutputFile::commit(std::string* problem) {
  stream_->flush();
  int e = buffer_->error();
  if (e == 0 && !temporary_.empty() && ::fsync(fd_) != 0) e = errno;
  if (::close(fd_) != 0 && e == 0 && errno != EINTR) e = errno;
  fd_ = -1;
  if (e == 0 && !temporary_.empty()) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      e = errno;
    } else {
      temporary_.clear();
    }
  }
  if (e != 0) {
    *problem = std::strerror(e);
    abandon();
    return false;
  }
  return true;
}

void OutputFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace tagset::tagdata
