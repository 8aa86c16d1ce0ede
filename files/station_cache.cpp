#include "files/station_cache.h"

#include <algorithm>
#include <cstring>

#include "files/internal.h"

namespace tagset::files {

const uint8_t* BlockRing::find(uint32_t number) const {
  if (number == 0 || size_ == 0) return nullptr;
  for (size_t i = 0; i < kSlots; ++i)
    if (numbers_[i] == number) return bytes_.data() + i * size_;
  return nullptr;
}

void BlockRing::put(uint32_t number, const uint8_t* bytes, size_t size) {
  if (number == 0) return;
  if (size_ != size) {
    clear();
    size_ = size;
    bytes_.assign(kSlots * size, 0);
  }
  size_t slot = kSlots;
  for (size_t i = 0; i < kSlots; ++i)
    if (numbers_[i] == number) slot = i;
  if (slot == kSlots) {
    slot = next_;
    next_ = (next_ + 1) % kSlots;
  }
  numbers_[slot] = number;
  std::memcpy(bytes_.data() + slot * size_, bytes, size_);
}

void BlockRing::write(uint64_t first, uint64_t at, const uint8_t* bytes, size_t n, size_t size) {
  if (at >= first && (at - first) % size == 0 && n == size && (at - first) / size < UINT32_MAX) {
    put(static_cast<uint32_t>((at - first) / size + 1), bytes, size);
    return;
  }
  if (size_ != size) return;
  for (size_t i = 0; i < kSlots; ++i) {
    if (numbers_[i] == 0) continue;
    const uint64_t pos = first + static_cast<uint64_t>(numbers_[i] - 1) * size_;
    const uint64_t from = std::max(pos, at), to = std::min(pos + size_, at + n);
    if (from < to) std::memcpy(bytes_.data() + i * size_ + (from - pos), bytes + (from - at), static_cast<size_t>(to - from));
  }
}

void BlockRing::clear() {
  numbers_.fill(0);
  next_ = 0;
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

void note_header_read(FileControl& fc, const uint8_t* raw) {
  if (kept_usable(fc) && std::memcmp(fc.cache.header.data(), raw, kHeaderSize) == 0) return;
  drop_blocks(fc);
  std::memcpy(fc.cache.header.data(), raw, kHeaderSize);
  fc.cache.writes = *fc.cache.station_writes;
  fc.cache.valid = true;
}

bool kept_usable(const FileControl& fc) { return fc.cache.valid && fc.cache.writes == *fc.cache.station_writes; }

bool header_unchanged(FileControl& fc) {
  if (!fc.shared() || !fc.cache.local || !kept_usable(fc)) return false;
  if (fc.cache.header_view != nullptr) return std::memcmp(fc.cache.header_view, fc.cache.header.data(), kHeaderSize) == 0;
  uint8_t raw[kHeaderSize];
  if (read_raw(fc.path, fc.handle, 0, raw, kHeaderSize) < kHeaderSize) return false;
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
