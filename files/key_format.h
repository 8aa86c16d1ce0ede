// The key file's on-disk layout: a 512-byte header block, then 512-byte nodes.
//
// Key header (block 0, the rest of the block is 0):
//   0  4  root_node            20  4  first_entry_record
//   4  4  entry_count          24  4  reserved (0)
//   8  4  node_count           28  1  key_flags
//  12  4  last_leaf            29  1  entries_per_node = 499 / entry_size
//  16  4  last_entry_record    30  1  component_count
//                              31  2  entry_size = key length + 4
//                              33  2  tree_depth (1: the root is a leaf)
// Node n (file offset 512 x n):
//   0  1  entry_count   1  4  next_node   5  4  previous_node   9  4  parent_node
//  13     entries: 4-byte pointer (record number in a leaf, child node inside) + key value
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/bytes.h"

namespace tagset::files {

inline constexpr size_t kBlockSize = 512;
inline constexpr size_t kKeyHeaderSize = 35;
inline constexpr size_t kNodeHead = 13;
inline constexpr size_t kNodeRoom = 499;
// No tree of 32-bit record numbers with two or more entries per node is deeper.
inline constexpr uint16_t kMaxDepth = 32;

// Key flag bits.
inline constexpr uint8_t kKeyKindMask = 0x0F;
inline constexpr uint8_t kKeyIndex = 0x01;
inline constexpr uint8_t kKeyDuplicates = 0x10;
inline constexpr uint8_t kKeyNoCase = 0x20;
inline constexpr uint8_t kKeyKeepBlank = 0x40;
inline constexpr uint8_t kKeyCheckedBits = 0x70;

struct KeyHeader {
  uint32_t root = 1, entries = 0, nodes = 1, last_leaf = 1, last_record = 0, first_record = 0;
  uint8_t flags = 0, per_node = 0, components = 0;
  uint16_t entry_size = 0, depth = 1;

  std::array<uint8_t, kBlockSize> encode() const {
    std::array<uint8_t, kBlockSize> b{};
    put_u32(&b[0], root);
    put_u32(&b[4], entries);
    put_u32(&b[8], nodes);
    put_u32(&b[12], last_leaf);
    put_u32(&b[16], last_record);
    put_u32(&b[20], first_record);
    b[28] = flags;
    b[29] = per_node;
    b[30] = components;
    put_u16(&b[31], entry_size);
    put_u16(&b[33], depth);
    return b;
  }
  static KeyHeader decode(const uint8_t* b) {
    KeyHeader h;
    h.root = get_u32(b);
    h.entries = get_u32(b + 4);
    h.nodes = get_u32(b + 8);
    h.last_leaf = get_u32(b + 12);
    h.last_record = get_u32(b + 16);
    h.first_record = get_u32(b + 20);
    h.flags = b[28];
    h.per_node = b[29];
    h.components = b[30];
    h.entry_size = get_u16(b + 31);
    h.depth = get_u16(b + 33);
    return h;
  }
};

// One node as it stands on disk, with accessors.
struct Node {
  std::array<uint8_t, kBlockSize> b{};
  uint16_t esize = 0;  // entry size

  uint8_t count() const { return b[0]; }
  void set_count(unsigned n) { b[0] = static_cast<uint8_t>(n); }
  uint32_t next() const { return get_u32(&b[1]); }
  uint32_t prev() const { return get_u32(&b[5]); }
  uint32_t parent() const { return get_u32(&b[9]); }
  void set_next(uint32_t v) { put_u32(&b[1], v); }
  void set_prev(uint32_t v) { put_u32(&b[5], v); }
  void set_parent(uint32_t v) { put_u32(&b[9], v); }
  uint8_t* entry(unsigned i) { return &b[kNodeHead + i * esize]; }
  const uint8_t* entry(unsigned i) const { return &b[kNodeHead + i * esize]; }
  uint32_t ptr(unsigned i) const { return get_u32(entry(i)); }
  const uint8_t* key(unsigned i) const { return entry(i) + 4; }
  void clear() { b.fill(0); }
  // Opens a gap at i (entries i.. move right by one).
  void insert_at(unsigned i, const uint8_t* e) {
    std::memmove(entry(i + 1), entry(i), (count() - i) * esize);
    std::memcpy(entry(i), e, esize);
    set_count(count() + 1);
  }
  // Removes entry i and zeroes the freed slot.
  void remove_at(unsigned i) {
    std::memmove(entry(i), entry(i + 1), (count() - i - 1) * esize);
    set_count(count() - 1);
    std::memset(entry(count()), 0, esize);
  }
};

}  // namespace tagset::files
