#include "files/station_cache.h"

#include <algorithm>
#include <cstring>

#include "files/internal.h"
#include "files/journal.h"
#include "files/key_format.h"

namespace tagset::files {

const uint8_t* BlockRing::find(uint32_t number) const {
  if (number == 0 || size_ == 0) return nullptr;
  const auto it = at_.find(number);
  return it == at_.end() ? nullptr : bytes_.data() + it->second * size_;
}

void BlockRing::put(uint32_t number, const uint8_t* bytes, size_t size) {
  if (number == 0) return;
  if (size_ != size) {
    clear();
    size_ = size;
    bytes_.clear();
  }
  size_t slot;
  if (const auto it = at_.find(number); it != at_.end()) {
    slot = it->second;
  } else if (numbers_.size() < slots_) {
    slot = numbers_.size();
    numbers_.push_back(number);
    bytes_.resize(numbers_.size() * size_);
    at_[number] = slot;
  } else {
    slot = next_;
    next_ = (next_ + 1) % slots_;
    at_.erase(numbers_[slot]);
    numbers_[slot] = number;
    at_[number] = slot;
  }
  std::memcpy(bytes_.data() + slot * size_, bytes, size_);
}

void BlockRing::write(uint64_t first, uint64_t at, const uint8_t* bytes, size_t n, size_t size) {
  if (at >= first && (at - first) % size == 0 && n == size && (at - first) / size < UINT32_MAX) {
    put(static_cast<uint32_t>((at - first) / size + 1), bytes, size);
    return;
  }
  refresh(first, at, bytes, n, size);
}

void BlockRing::refresh(uint64_t first, uint64_t at, const uint8_t* bytes, size_t n, size_t size) {
  if (size_ != size || n == 0 || at + n <= first) return;
  const uint64_t from_block = (std::max(at, first) - first) / size, to_block = (at + n - 1 - first) / size;
  for (uint64_t b = from_block; b <= to_block && b < UINT32_MAX; ++b) {
    const auto it = at_.find(static_cast<uint32_t>(b + 1));
    if (it == at_.end()) continue;
    const uint64_t pos = first + b * size_;
    const uint64_t lo = std::max(pos, at), hi = std::min(pos + size_, at + n);
    std::memcpy(bytes_.data() + it->second * size_ + (lo - pos), bytes + (lo - at), static_cast<size_t>(hi - lo));
  }
}

void BlockRing::clear() {
  numbers_.clear();
  at_.clear();
  next_ = 0;
}

size_t BlockRing::release() {
  const size_t held = bytes_.capacity();
  clear();
  std::vector<uint32_t>().swap(numbers_);
  std::unordered_map<uint32_t, size_t>().swap(at_);
  std::vector<uint8_t>().swap(bytes_);
  return held;
}

namespace {

void drop_blocks(FileControl& fc) {
  fc.cache.records.clear();
  for (KeyControl& k : fc.keys) {
    k.nodes.clear();
    k.header_kept = false;
  }
}

}  // namespace

void drop_kept(FileControl& fc) {
  drop_blocks(fc);
  fc.cache.valid = false;
}

void start_keeping(FileControl& fc) {
  stop_keeping(fc);
  fc.cache.local = fs().is_local(fc.handle);
  if (fc.cache.local && fc.shared()) fc.cache.header_view = fs().map_view(fc.handle, kHeaderSize);
}

void stop_keeping(FileControl& fc) {
  drop_kept(fc);
  drop_view(fc.cache.view);
  for (KeyControl& k : fc.keys) drop_view(k.view);
  if (fc.cache.header_view != nullptr) fs().unmap_view(fc.cache.header_view, kHeaderSize);
  fc.cache.header_view = nullptr;
  fc.cache.local = false;
}

void revalidate_alone(FileControl& fc) {
  if (kept_usable(fc)) return;
  drop_blocks(fc);
  fc.cache.writes = *fc.cache.station_writes;
  fc.cache.valid = true;
}

namespace {

void note_journal_position(FileControl& fc) {
  fc.cache.journal_generation = fc.journal.generation;
  fc.cache.journal_sequence = fc.journal.sequence;
}

// Lays the changes other stations made since what is kept stood, as the journal has
// them, over it: true when they bring its header to `raw`. Under the header lock, so
// no change is under way.
bool catch_up(FileControl& fc, const uint8_t* raw) {
  StationCache& c = fc.cache;
  if (!has_journal(fc) || fc.change || c.journal_generation != fc.journal.generation ||
      c.journal_sequence != fc.journal.sequence)
    return false;
  bool whole = true;
  const uint64_t generation = c.journal_generation;
  uint32_t next = c.journal_sequence + 1;
  journal_tail_finished(fc, [&](const JournalRecord& r) {
    if (!whole) return;
    // Every record since, in order, of the same journal (a checkpoint empties it, and
    // the records before it are gone); a rebuild in place writes its tree without
    // the journal; an unfinished change is not in the files.
    if (r.generation != generation || r.sequence != next++ || r.op == kOpRebuildKey || !r.applied) {
      whole = false;
      return;
    }
    for (const JournalWrite& w : r.writes) {
      if (w.bytes.empty()) continue;
      if (w.file == 0) {
        if (w.offset < kHeaderSize) {
          const size_t to = static_cast<size_t>(std::min<uint64_t>(kHeaderSize, w.offset + w.bytes.size()));
          std::memcpy(c.header.data() + w.offset, w.bytes.data(), to - static_cast<size_t>(w.offset));
        }
        if (fc.record_length() > 0)
          c.records.refresh(fc.hdr.data_offset, w.offset, w.bytes.data(), w.bytes.size(), fc.record_length());
      } else if (w.file <= fc.keys.size()) {
        KeyControl& k = fc.keys[w.file - 1];
        if (w.offset < kKeyHeaderSize) k.header_kept = false;
        k.nodes.refresh(kBlockSize, w.offset, w.bytes.data(), w.bytes.size(), kBlockSize);
      }
    }
  });
  whole = whole && fc.journal.generation == generation;
  note_journal_position(fc);
  return whole && std::memcmp(c.header.data(), raw, kHeaderSize) == 0;
}

}  // namespace

void note_header_read(FileControl& fc, const uint8_t* raw) {
  if (kept_usable(fc) && std::memcmp(fc.cache.header.data(), raw, kHeaderSize) == 0) return;
  if (kept_usable(fc) && catch_up(fc, raw)) return;
  drop_blocks(fc);
  std::memcpy(fc.cache.header.data(), raw, kHeaderSize);
  fc.cache.writes = *fc.cache.station_writes;
  fc.cache.valid = true;
  // What is read from now on is the files as they stand: the journal's records up to
  // its end (as far as this station has followed it) are in them.
  if (has_journal(fc)) {
    journal_tail_finished(fc);
    note_journal_position(fc);
  }
}

void note_committed(FileControl& fc) {
  if (kept_usable(fc)) note_journal_position(fc);
}

bool kept_usable(const FileControl& fc) { return fc.cache.valid && fc.cache.writes == *fc.cache.station_writes; }

bool header_through_view(FileControl& fc, uint8_t* raw) {
  if (fc.cache.header_view == nullptr) return false;
  const uint64_t faults = fs().view_faults();
  std::memcpy(raw, fc.cache.header_view, kHeaderSize);
  if (fs().view_faults() == faults) return true;
  // The file was cut short under it: its pages read as zeros from now on, so it goes,
  // and the header is read from the file, now and after (should the file grow again).
  fs().unmap_view(fc.cache.header_view, kHeaderSize);
  fc.cache.header_view = nullptr;
  return false;
}

bool header_unchanged(FileControl& fc) {
  if (!fc.shared() || !fc.cache.local || !kept_usable(fc)) return false;
  uint8_t raw[kHeaderSize];
  if (!header_through_view(fc, raw) && read_raw(fc.path, fc.handle, 0, raw, kHeaderSize) < kHeaderSize) return false;
  return std::memcmp(raw, fc.cache.header.data(), kHeaderSize) == 0;
}

const uint8_t* kept_node(const KeyControl& k, uint32_t n) {
  return k.file && kept_usable(*k.file) ? k.nodes.find(n) : nullptr;
}

void keep_node(KeyControl& k, uint32_t n, const uint8_t* bytes) {
  if (k.file && kept_usable(*k.file)) k.nodes.put(n, bytes, kBlockSize);
}

const uint8_t* kept_record(const FileControl& fc, uint32_t n) {
  return kept_usable(fc) ? fc.cache.records.find(n) : nullptr;
}

void keep_record(FileControl& fc, uint32_t n, const uint8_t* bytes) {
  if (kept_usable(fc)) fc.cache.records.put(n, bytes, fc.record_length());
}

void note_write() { ++table().writes; }

void keep_written(FileControl* fc, platform::Handle h, uint64_t at, const uint8_t* bytes, size_t n) {
  const bool usable = fc != nullptr && kept_usable(*fc);
  note_write();
  if (!usable) return;
  if (h == fc->handle) {
    if (at < kHeaderSize) {
      const size_t to = static_cast<size_t>(std::min<uint64_t>(kHeaderSize, at + n));
      std::memcpy(fc->cache.header.data() + at, bytes, to - static_cast<size_t>(at));
    }
    if (fc->record_length() > 0) fc->cache.records.write(fc->hdr.data_offset, at, bytes, n, fc->record_length());
  } else {
    for (KeyControl& k : fc->keys)
      if (k.handle == h) k.nodes.write(kBlockSize, at, bytes, n, kBlockSize);  // node m lies at m * kBlockSize
  }
  fc->cache.writes = *fc->cache.station_writes;
}

}  // namespace tagset::files
