// The benchmark's people: one generated name and address for every record number,
// the same on every run, written into NAMES.DAT for the program and loaded into
// SQLite for the comparison.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tagset::bench {

struct Person {
  std::string name, address, address1, city, state, zip;
  int64_t phone = 0;
  std::array<int, 6> cats{};  // 0: no category
};

// Categories 1 to kCategories; category 1 takes about one person in seven.
inline constexpr int kCategories = 20;

// The person of record number `n` (from 1).
Person person(uint32_t n);

struct Station;
// Fills the station's NAMES record buffer with `p`.
void put_person(const Station& st, const Person& p);

// Writes NAMES.DAT with `records` people (no key file), and CATEGORY.DAT and
// RET_ADDR.DAT with their keys, in the current folder.
void write_files(uint32_t records);

}  // namespace tagset::bench
