#include "platform/spool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  std::string problem;
  if ((!file_.is_open() && !file_.open(&problem, folder_)) || !file_.append(tail_.data(), tail_.size(), &problem)) {
    spoil(problem);
    return false;
  }
  tail_.clear();
  return true;
}

void Spool::spoil(const std::string& problem) {
  error_ = "The print job cannot be kept in the temporary folder " + problem;
}

std::string_view Spool::read(uint64_t at, size_t max) {
  if (at >= size() || max == 0) return {};
  const uint64_t in_file = file_.size();
  if (at >= in_file) {
    const size_t from = static_cast<size_t>(at - in_file);
    return {tail_.data() + from, std::min(max, tail_.size() - from)};
  }
  piece_.resize(static_cast<size_t>(std::min<uint64_t>(std::min(max, memory_), in_file - at)));
  for (size_t done = 0; done < piece_.size();) {
    const long long n = file_.read_at(at + done, piece_.data() + done, piece_.size() - done);
    if (n <= 0) {
      spoil(file_.folder() + ": " + std::strerror(n < 0 ? errno : EIO));
      return {};
    }
    done += static_cast<size_t>(n);
  }
  return {piece_.data(), piece_.size()};
}

void Spool::clear() {
  file_.close();
  std::vector<char>().swap(tail_);
  std::vector<char>().swap(piece_);
  error_.clear();
}

bool Spool::ended(std::string* why) {
  if (spoiled()) {
    *why = error_;
    clear();
    return false;
  }
  return !empty();
}

}  // namespace tagset::platform
