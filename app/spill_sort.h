// SpillSort: sorts more entries than should be held in memory at once. Entries are
// gathered up to `memory_entries`; each full batch is sorted and written out as a run
// to a temporary file (platform/temporary_file.h), and the runs are merged as the
// entries are taken back in order, each run read through a small buffer of its own.
// So the memory used stays near `memory_entries` entries whatever the count, and a
// sort that fits in memory never touches a file. T is trivially copyable; `Less`
// orders it (equal entries come back in no particular order).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/temporary_file.h"

namespace tagset::app {

template <class T, class Less = std::less<T>>
class SpillSort {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  SpillSort(const SpillSort&) = delete;
  SpillSort& operator=(const SpillSort&) = delete;
  explicit SpillSort(size_t memory_entries, Less less = Less())
      : limit_(std::max<size_t>(memory_entries, 2)), less_(less) {}

  // False when a run could not be written (*problem says why); the sort is then of no use.
  bool add(const T& entry, std::string* problem) {
    batch_.push_back(entry);
    return batch_.size() < limit_ || spill(problem);
  }

  // Ends the adding: what follows takes the entries in order.
  bool finish(std::string* problem) {
    std::sort(batch_.begin(), batch_.end(), less_);
    if (runs_.empty()) return true;  // all in memory
    if (!batch_.empty() && !spill(problem)) return false;
    batch_.clear();
    batch_.shrink_to_fit();
    const size_t per_run = std::max<size_t>(limit_ / runs_.size(), 16);
    for (size_t i = 0; i < runs_.size(); ++i) {
      runs_[i].buffer_size = per_run;
      if (refill(runs_[i])) heap_.push(i);
    }
    return true;
  }

  // The next entry in order into *out; false when there are no more.
  bool next(T* out) {
    if (runs_.empty()) {
      if (taken_ >= batch_.size()) return false;
      *out = batch_[taken_++];
      return true;
    }
    if (heap_.empty()) return false;
    const size_t i = heap_.top();
    heap_.pop();
    Run& r = runs_[i];
    *out = r.buffer[r.at++];
    if (r.at < r.buffer.size() || refill(r)) heap_.push(i);
    return true;
  }

  size_t runs() const { return runs_.size(); }
  // True when a run could not be read back (the merge then ends early).
  bool read_failed() const { return read_failed_; }

 private:
  struct Run {
    uint64_t offset = 0, end = 0;  // bytes in the file
    std::vector<T> buffer;
    size_t at = 0;
    size_t buffer_size = 0;
  };

  bool spill(std::string* problem) {
    std::sort(batch_.begin(), batch_.end(), less_);
    if (!file_.is_open() && !file_.open(problem)) return false;
    Run r;
    r.offset = file_.size();
    if (!file_.append(batch_.data(), batch_.size() * sizeof(T), problem)) return false;
    r.end = file_.size();
    runs_.push_back(std::move(r));
    batch_.clear();
    return true;
  }

  bool refill(Run& r) {
    r.at = 0;
    r.buffer.clear();
    const uint64_t left = (r.end - r.offset) / sizeof(T);
    if (left == 0) return false;
    r.buffer.resize(static_cast<size_t>(std::min<uint64_t>(left, r.buffer_size)));
    const size_t want = r.buffer.size() * sizeof(T);
    const long long got = file_.read_at(r.offset, r.buffer.data(), want);
    if (got != static_cast<long long>(want)) {
      read_failed_ = true;
      r.buffer.clear();
      r.offset = r.end;
      return false;
    }
    r.offset += want;
    return true;
  }

  // The run whose next entry is the least on top.
  struct HeadAfter {
    const SpillSort* s;
    bool operator()(size_t a, size_t b) const {
      const Run& x = s->runs_[a];
      const Run& y = s->runs_[b];
      return s->less_(y.buffer[y.at], x.buffer[x.at]);
    }
  };

  size_t limit_;
  Less less_;
  std::vector<T> batch_;
  size_t taken_ = 0;
  platform::TemporaryFile file_;
  std::vector<Run> runs_;
  std::priority_queue<size_t, std::vector<size_t>, HeadAfter> heap_{HeadAfter{this}};
  bool read_failed_ = false;
};

}  // namespace tagset::app
