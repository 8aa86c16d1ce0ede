// BUILD's sort against a plain byte comparison of whole entries, on the inputs that
// exercise its short cuts: values shorter and longer than the 16 bytes an item
// carries, long shared beginnings, differences just either side of a word's edge,
// equal values told apart by record number alone, and collections large enough to
// be split by their leading bytes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "files/build_sort.h"

namespace tagset::files::testing {
namespace {

struct Case {
  const char* name;
  size_t key_length;
  size_t count;
  std::function<void(std::mt19937&, uint8_t* key, size_t length)> fill;
};

void record_big_endian(uint8_t* at, uint32_t rec) {
  at[0] = static_cast<uint8_t>(rec >> 24);
  at[1] = static_cast<uint8_t>(rec >> 16);
  at[2] = static_cast<uint8_t>(rec >> 8);
  at[3] = static_cast<uint8_t>(rec);
}

TEST(BuildSort, OrdersEntriesAsTheirBytesDo) {
  const std::vector<Case> cases = {
      {"two-byte keys, many equal", 2, 5000,
       [](std::mt19937& r, uint8_t* k, size_t) { k[0] = 0x80, k[1] = static_cast<uint8_t>(r() % 3); }},
      {"thirty bytes shared but the last", 30, 3000,
       [](std::mt19937& r, uint8_t* k, size_t n) {
         std::memset(k, 'A', n);
         k[n - 1] = static_cast<uint8_t>('A' + r() % 4);
       }},
      {"differences either side of byte 16", 30, 3000,
       [](std::mt19937& r, uint8_t* k, size_t n) {
         std::memset(k, 'S', n);
         k[15] = static_cast<uint8_t>(r() % 2 ? 0x00 : 0xFF);
         k[16] = static_cast<uint8_t>(r() % 2 ? 0x00 : 0xFF);
         k[17] = static_cast<uint8_t>(r() % 2 ? 0x01 : 0xFE);
       }},
      {"names, split by leading bytes first", 30, 20000,
       [](std::mt19937& r, uint8_t* k, size_t n) {
         std::memset(k, ' ', n);
         const char* names[] = {"SMITH, JOHN", "SMITH, JOHNNY", "SMITHSON", "SMIT", "JONES, ANN", "\xFF\xFE"};
         const char* s = names[r() % 6];
         std::memcpy(k, s, std::strlen(s));
         if (r() % 4 == 0) k[20 + r() % 10] = static_cast<uint8_t>(r());
       }},
      {"all bytes random, long key", 255, 2000,
       [](std::mt19937& r, uint8_t* k, size_t n) {
         for (size_t i = 0; i < n; ++i) k[i] = static_cast<uint8_t>(r() % 2 ? 'x' : r());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(7);
    const size_t size = c.key_length + 4;
    std::vector<uint8_t> entries(c.count * size);
    for (size_t i = 0; i < c.count; ++i) {
      c.fill(rng, &entries[i * size], c.key_length);
      // Record numbers with every byte in use, in no particular order.
      record_big_endian(&entries[i * size + c.key_length], static_cast<uint32_t>((i * 2654435761u) ^ 0x01000000u));
    }
    std::vector<SortItem> items(c.count);
    sort_entries(entries.data(), size, c.count, items.data());

    std::vector<uint32_t> expected(c.count);
    std::iota(expected.begin(), expected.end(), 0u);
    std::sort(expected.begin(), expected.end(),
              [&](uint32_t a, uint32_t b) { return std::memcmp(&entries[a * size], &entries[b * size], size) < 0; });
    std::vector<uint32_t> got(c.count);
    for (size_t i = 0; i < c.count; ++i) got[i] = items[i].entry;
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace tagset::files::testing
