#include "tools/tagdata/output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/link_target.h"
#include "platform/quiet_write.h"
#include "platform/replacement_file.h"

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
    replacement_ = std::make_unique<platform::ReplacementFile>();
    if (!replacement_->open(target_, problem)) return false;
    fd_ = replacement_->fd();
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
  if (e != 0) {
    *problem = std::strerror(e);
    abandon();
    return false;
  }
  if (replacement_) {
    fd_ = -1;  // the replacement closes its own descriptor
    const bool ok = replacement_->commit(problem);
    replacement_.reset();
    return ok;
  }
  const bool closed = ::close(fd_) == 0 || errno == EINTR;
  if (!closed) *problem = std::strerror(errno);
  fd_ = -1;
  return closed;
}

void OutputFile::abandon() {
  if (replacement_) {
    replacement_->abandon();  // closes the descriptor and removes the temporary file
    replacement_.reset();
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace tagset::tagdata
