#include "tools/tagdata/file_windows.h"

#include <algorithm>
#include <cstring>

namespace tagset::tagdata {

namespace {
constexpr uint64_t kFarthestGrowth = uint64_t{1} << 30;
constexpr uint8_t kRebuildInPlace = 5;  // the journal's operation of a key rebuilt in place
}  // namespace

FileWindows::FileWindows(platform::FileSystem& fs, const std::string& path, const JournalView& journal, uint8_t file,
                         size_t largest)
    : fs_(fs), largest_(largest) {
  if (fs_.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h_) != 0 || fs_.size(h_, &file_size_) != 0) {
    if (h_ >= 0) fs_.close(h_);
    h_ = -1;
    return;
  }
  size_ = file_size_;
  for (const JournalView::Record& r : journal.records) {
    if (r.op == kRebuildInPlace) continue;  // the next station builds the key again
    for (const JournalView::Write& w : r.writes) {
      // A write far past the end (or one whose end wraps) is no change a station
      // makes: it is not laid over, so that it cannot make the file seem endless.
      if (w.file != file || w.offset > file_size_ + kFarthestGrowth || w.bytes.size() > kFarthestGrowth) continue;
      writes_.push_back(&w);
      size_ = std::max<uint64_t>(size_, w.offset + w.bytes.size());
    }
  }
}

FileWindows::~FileWindows() {
  if (h_ >= 0) fs_.close(h_);
}

const uint8_t* FileWindows::at(uint64_t offset, size_t n) {
  if (loaded_ && offset >= from_ && offset + n <= from_ + bytes_.size()) return bytes_.data() + (offset - from_);
  const bool going_on = loaded_ && offset >= from_ && offset <= from_ + bytes_.size();
  window_ = going_on ? std::min(bytes_.size() * 2, largest_) : 0;
  from_ = offset;
  bytes_.assign(std::max(n, window_), 0);
  loaded_ = true;
  if (offset < file_size_) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(bytes_.size(), file_size_ - offset));
    size_t got = 0;
    if (fs_.read_at(h_, offset, bytes_.data(), want, &got) != 0 || got != want) failed_ = true;
  }
  const uint64_t to = from_ + bytes_.size();
  for (const JournalView::Write* w : writes_) {
    const uint64_t lo = std::max(from_, w->offset), hi = std::min<uint64_t>(to, w->offset + w->bytes.size());
    if (lo < hi) std::memcpy(bytes_.data() + (lo - from_), w->bytes.data() + (lo - w->offset), static_cast<size_t>(hi - lo));
  }
  return bytes_.data();
}

}  // namespace tagset::tagdata
