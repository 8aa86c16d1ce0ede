// The order of BUILD's sort entries. An entry is a key value followed by its record
// number big-endian; entries are ordered as unsigned bytes, so by value and then by
// record number. The sort moves small items that carry 16 bytes of their entry as two
// integers: nearly every comparison is two integer comparisons inside one compact
// array. Items whose 16 bytes are equal are told apart by the next 16 bytes of their
// entries, loaded once per such item, and so on to the end of the entries.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagset::files {

struct SortItem {
  uint64_t high = 0, low = 0;  // 16 bytes of the entry, big-endian
  uint32_t entry = 0;          // the entry's index
};

// Orders `count` entries of `size` bytes each, packed at `entries`: afterwards
// items[i].entry is the index of the i-th entry in order.
void sort_entries(const uint8_t* entries, size_t size, size_t count, SortItem* items);

}  // namespace tagset::files
