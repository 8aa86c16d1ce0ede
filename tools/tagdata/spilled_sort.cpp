/*
 * Byte strings go in through add, which collects them in one buffer with an index of offsets and
 * lengths; when the budget would be passed, spill sorts the index and appends the entries as a run
 * to an unlinked file. finish sorts what is in memory or, once runs exist, flushes the file and
 * builds a heap of the runs by their first entries, from which next takes the smallest. Calls go
 * add, finish, next, and a failure sets error_, after which all three return false.
 */
#include "tools/tagdata/spilled_sort.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tagset::tagdata {

namespace {

constexpr size_t kWritePiece = size_t{1} << 20;
constexpr size_t kRunBuffer = size_t{64} << 10;

std::string temporary_folder() {
  const char* t = std::getenv("TMPDIR");
  return t != nullptr && *t != '\0' ? t : "/tmp";
}

}  // namespace

// A run as the merge reads it: where it is in the file, a buffer of it, the entry
// under way.
struct SpilledSort::Run {
  uint64_t at = 0, end = 0;  // the part of the file not read into the buffer yet
  std::string buffer;
  size_t used = 0;  // of the buffer
  std::string_view current;
};

SpilledSort::SpilledSort(size_t memory) : memory_(memory) {}

SpilledSort::~SpilledSort() {
  if (fd_ >= 0) ::close(fd_);
}

bool SpilledSort::add(std::string_view entry) {
  if (!error_.empty()) return false;
  entry = entry.substr(0, UINT16_MAX);
  // The batch is spilled before the entry joins it: with a budget of 10, 8 bytes held and 3
  // coming, the 8 go out and the 3 start at offset 0. An empty buffer takes an entry larger than
  // the budget.
  if (!gathered_.empty() && gathered_.size() + entry.size() > memory_ && !spill()) return false;
  index_.emplace_back(static_cast<uint32_t>(gathered_.size()), static_cast<uint16_t>(entry.size()));
  gathered_.append(entry);
  return true;
}

// Moves index pairs, not bytes: "pearfig" with (0,4) and (4,3) becomes (4,3), (0,4).
void SpilledSort::order_gathered() {
  const std::string& g = gathered_;
  std::sort(index_.begin(), index_.end(), [&g](const auto& a, const auto& b) {
    return std::string_view(g).substr(a.first, a.second) < std::string_view(g).substr(b.first, b.second);
  });
}

bool SpilledSort::write(const void* bytes, size_t n) {
  out_.append(static_cast<const char*>(bytes), n);
  return out_.size() < kWritePiece || flush();
}

// pwrite may take fewer bytes than asked, so done counts them, and written_ stays at the file
// offset of out_[0] until the whole piece is out.
bool SpilledSort::flush() {
  for (size_t done = 0; done < out_.size();) {
    const ssize_t w = ::pwrite(fd_, out_.data() + done, out_.size() - done, static_cast<off_t>(written_ + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error_ = "cannot write the sort file in " + temporary_folder() + ": " + std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  written_ += out_.size();
  out_.clear();
  return true;
}

bool SpilledSort::spill() {
  if (fd_ < 0) {
    std::string name = temporary_folder() + "/tagdata-sort-XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
      error_ = "cannot make a sort file in " + temporary_folder() + ": " + std::strerror(errno);
      return false;
    }
    ::unlink(name.c_str());
  }
  order_gathered();
  auto run = std::make_unique<Run>();
  // Earlier runs may still sit partly in out_, so the run's offset is the bytes on file plus the
  // bytes waiting.
  run->at = written_ + out_.size();
  for (const auto& [start, length] : index_) {
    // Low byte first: 300 is stored as 44, 1, and advance puts it together as 44 + 256.
    const uint8_t size[2] = {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
    if (!write(size, 2) || !write(gathered_.data() + start, length)) return false;
  }
  run->end = written_ + out_.size();
  runs_.push_back(std::move(run));
  gathered_.clear();
  index_.clear();
  return true;
}

bool SpilledSort::finish() {
  if (!error_.empty()) return false;
  finished_ = true;
  if (runs_.empty()) {
    order_gathered();  // all of it fitted: served from memory
    return true;
  }
  if (!gathered_.empty() && !spill()) return false;
  if (!flush()) return false;
  std::string().swap(out_);
  std::string().swap(gathered_);
  std::vector<std::pair<uint32_t, uint16_t>>().swap(index_);
  for (auto& r : runs_)
    if (advance(*r)) heap_.push_back(r.get());
  // Standard heaps keep the greatest in front; comparing with > turns that round, so the smallest
  // entry leads.
  const auto later = [](const Run* a, const Run* b) { return a->current > b->current; };
  std::make_heap(heap_.begin(), heap_.end(), later);
  return error_.empty();
}

// Reads on into the buffer from the first byte not used yet.
bool SpilledSort::refill(Run& r) {
  r.buffer.erase(0, r.used);
  r.used = 0;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kRunBuffer, r.end - r.at));
  const size_t had = r.buffer.size();
  r.buffer.resize(had + want);
  for (size_t done = 0; done < want;) {
    const ssize_t got = ::pread(fd_, r.buffer.data() + had + done, want - done, static_cast<off_t>(r.at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error_ = "cannot read the sort file: " + std::string(got < 0 ? std::strerror(errno) : "it ends too soon");
      return false;
    }
    done += static_cast<size_t>(got);
  }
  r.at += want;
  return true;
}

bool SpilledSort::advance(Run& r) {
  // Two refills can be needed: the longest entry takes 2 + 65,535 = 65,537 bytes, one more than a
  // refill of 65,536 brings to an empty buffer. The third pass then finds it whole.
  for (int pass = 0; pass < 3; ++pass) {
    const size_t left = r.buffer.size() - r.used;
    if (left >= 2) {
      const size_t length = static_cast<uint8_t>(r.buffer[r.used]) | (static_cast<uint8_t>(r.buffer[r.used + 1]) << 8);
      if (left >= 2 + length) {
        r.current = std::string_view(r.buffer).substr(r.used + 2, length);
        r.used += 2 + length;
        return true;
      }
    }
    if (r.at >= r.end) {
      if (left != 0) error_ = "cannot read the sort file: it ends in an entry";
      return false;
    }
    if (!refill(r)) return false;
  }
  return false;
}

bool SpilledSort::next(std::string* entry) {
  if (!finished_ || !error_.empty()) return false;
  if (runs_.empty()) {
    if (served_ >= index_.size()) return false;
    const auto& [start, length] = index_[served_++];
    entry->assign(gathered_, start, length);
    return true;
  }
  if (heap_.empty()) return false;
  const auto later = [](const Run* a, const Run* b) { return a->current > b->current; };
  std::pop_heap(heap_.begin(), heap_.end(), later);
  Run* r = heap_.back();
  entry->assign(r->current);  // copied before the buffer moves on
  // The run leaves the heap before advance changes the entry it is ordered by, and returns if it
  // has another.
  heap_.pop_back();
  if (advance(*r)) {
    heap_.push_back(r);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  // A read failure while moving on gives false here, although *entry was already filled.
  return error_.empty();
}

}  // namespace tagset::tagdata
