// Helpers shared by the key tree's search and change code.
#pragma once
#include <cstring>
#include <vector>

#include "files/internal.h"

namespace tagset::files::tree {

inline int compare(const uint8_t* a, const std::vector<uint8_t>& b) { return std::memcmp(a, b.data(), b.size()); }

inline Node load(KeyControl& k, uint32_t n) {
  Node node;
  get_node(k, n, node);
  return node;
}

// Counts the nodes a walk visits: more than the file has means the links loop.
struct WalkGuard {
  KeyControl& k;
  uint32_t seen = 0;
  void visit() {
    if (++seen > k.hdr.nodes + 1) raise(k.path, kErrInvalidKeyFile, k.handle);
  }
};

// The record number of the last entry under node n, which stands at `level`.
uint32_t highest_record(KeyControl& k, uint32_t n, unsigned level);

}  // namespace tagset::files::tree
