#include "files/build_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tagset::files {

namespace {

// Bytes [at, at + 8) of an entry as a big-endian integer; bytes past its end count as 0.
uint64_t word(const uint8_t* e, size_t size, size_t at) {
  if (at + 8 <= size) {
    uint64_t v;
    std::memcpy(&v, e + at, 8);
    return __builtin_bswap64(v);
  }
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | (at + i < size ? e[at + i] : 0);
  return v;
}

void load(SortItem& item, const uint8_t* entries, size_t size, size_t at) {
  const uint8_t* e = entries + static_cast<size_t>(item.entry) * size;
  item.high = word(e, size, at);
  item.low = word(e, size, at + 8);
}

struct Less {
  bool operator()(const SortItem& a, const SortItem& b) const {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};
bool same(const SortItem& a, const SortItem& b) { return a.high == b.high && a.low == b.low; }

// Sorts items [first, last), which agree in the entry bytes before `at`, by the
// bytes from `at` on.
void sort_from(const uint8_t* entries, size_t size, SortItem* first, SortItem* last, size_t at) {
  std::sort(first, last, Less{});
  if (at + 16 >= size) return;  // the 16 bytes reached the end of the entries
  for (SortItem* run = first; run != last;) {
    SortItem* end = run + 1;
    while (end != last && same(*run, *end)) ++end;
    if (end - run > 1) {
      for (SortItem* i = run; i != end; ++i) load(*i, entries, size, at + 16);
      sort_from(entries, size, run, end, at + 16);
    }
    run = end;
  }
}

// Distributes the items in place by the top 16 bits of their first word (each item
// moves once to its bucket); returns the buckets' ends.
std::vector<uint32_t> distribute(SortItem* items, size_t count) {
  constexpr size_t kBuckets = 1u << 16;
  auto bucket = [](const SortItem& i) { return static_cast<size_t>(i.high >> 48); };
  std::vector<uint32_t> end(kBuckets, 0), next(kBuckets, 0);
  for (size_t i = 0; i < count; ++i) ++end[bucket(items[i])];
  uint32_t at = 0;
  for (size_t b = 0; b < kBuckets; ++b) {
    next[b] = at;
    at += end[b];
    end[b] = at;
  }
  for (size_t b = 0; b < kBuckets; ++b) {
    while (next[b] < end[b]) {
      SortItem item = items[next[b]];
      for (size_t d = bucket(item); d != b; d = bucket(item)) std::swap(item, items[next[d]++]);
      items[next[b]++] = item;
    }
  }
  return end;
}

}  // namespace

void sort_entries(const uint8_t* entries, size_t size, size_t count, SortItem* items) {
  for (size_t i = 0; i < count; ++i) {
    items[i].entry = static_cast<uint32_t>(i);
    load(items[i], entries, size, 0);
  }
  if (count < (1u << 12)) {
    sort_from(entries, size, items, items + count, 0);
    return;
  }
  // Large collections are first split by their leading two bytes; each part is then
  // small enough to sort inside the cache.
  uint32_t begin = 0;
  for (uint32_t end : distribute(items, count)) {
    if (end - begin > 1) sort_from(entries, size, items + begin, items + end, 0);
    begin = end;
  }
}

}  // namespace tagset::files
