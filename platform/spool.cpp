#include "platform/spool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/temp_file.h"

namespace tagset::platform {

Spool::Spool(std::string folder, size_t memory) : folder_(std::move(folder)), memory_(std::max<size_t>(memory, 1)) {}

Spool::~Spool() { clear(); }

bool Spool::append(const void* data, size_t length) {
  if (spoiled()) return false;
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    if (tail_.size() == memory_ && !to_file()) return false;
    const size_t take = std::min(length, memory_ - tail_.size());
    tail_.insert(tail_.end(), p, p + take);
    p += take;
    length -= take;
  }
  return true;
}

bool Spool::to_file() {
  const std::string folder = folder_.empty() ? temp_folder() : folder_;
  std::string problem;
  if (fd_ < 0 && (fd_ = open_unnamed_file(folder, &problem)) < 0) {
    spoil(folder, problem);
    return false;
  }
  for (size_t done = 0; done < tail_.size();) {
    const ssize_t n = ::pwrite(fd_, tail_.data() + done, tail_.size() - done, static_cast<off_t>(in_file_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without saying why has met a full disk.
      spoil(folder, std::strerror(n < 0 ? errno : ENOSPC));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  in_file_ += tail_.size();
  tail_.clear();
  return true;
}

void Spool::spoil(const std::string& folder, const std::string& reason) {
  error_ = "The print job cannot be kept in the temporary folder " + folder + ": " + reason;
}

std::string_view Spool::read(uint64_t at, size_t max) {
  if (at >= size() || max == 0) return {};
  if (at >= in_file_) {
    const size_t from = static_cast<size_t>(at - in_file_);
    return {tail_.data() + from, std::min(max, tail_.size() - from)};
  }
  piece_.resize(static_cast<size_t>(std::min<uint64_t>(std::min(max, memory_), in_file_ - at)));
  for (size_t done = 0; done < piece_.size();) {
    const ssize_t n = ::pread(fd_, piece_.data() + done, piece_.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      spoil(folder_.empty() ? temp_folder() : folder_, std::strerror(n < 0 ? errno : EIO));
      return {};
    }
    done += static_cast<size_t>(n);
  }
  return {piece_.data(), piece_.size()};
}

void Spool::clear() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_file_ = 0;
  std::vector<char>().swap(tail_);
  std::vector<char>().swap(piece_);
  error_.clear();
}

}  // namespace tagset::platform
