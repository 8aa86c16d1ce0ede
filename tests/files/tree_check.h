// Reads a key file straight from disk and checks every property of its tree:
// order, links, parent pointers, inner keys, counts and the header's fields.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "files/key_format.h"

namespace tagset::files::testing {

struct TreeEntry {
  std::string key;
  uint32_t record;
  bool operator==(const TreeEntry&) const = default;
  bool operator<(const TreeEntry& o) const { return key != o.key ? key < o.key : record < o.record; }
};

// The leaf entries in key order, after checking the tree; failures are reported.
inline std::vector<TreeEntry> check_tree(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), {});
  std::vector<TreeEntry> out;
  if (raw.size() < 1024) {
    ADD_FAILURE() << path << " too short";
    return out;
  }
  const KeyHeader h = KeyHeader::decode(raw.data());
  const unsigned es = h.entry_size, len = es - 4u;
  EXPECT_EQ(raw.size() % kBlockSize, 0u);
  EXPECT_GE(raw.size() / kBlockSize, h.nodes + 1u);
  auto node = [&](uint32_t n) {
    Node nd;
    nd.esize = static_cast<uint16_t>(es);
    std::memcpy(nd.b.data(), raw.data() + n * kBlockSize, kBlockSize);
    return nd;
  };
  // Walk level by level from the root, following each level's first node's links.
  std::vector<uint32_t> level = {h.root};
  EXPECT_EQ(node(h.root).parent(), 0u);
  for (unsigned depth = 1; depth <= h.depth; ++depth) {
    const bool leaf = depth == h.depth;
    std::vector<uint32_t> below;
    // The level as linked: start at the leftmost and compare with the parents' order.
    uint32_t prev = 0;
    for (size_t i = 0; i < level.size(); ++i) {
      const uint32_t n = level[i];
      Node nd = node(n);
      EXPECT_EQ(nd.prev(), prev) << "node " << n;
      EXPECT_EQ(nd.next(), i + 1 < level.size() ? level[i + 1] : 0u) << "node " << n;
      EXPECT_LE(nd.count(), h.per_node);
      if (depth > 1 || h.depth > 1) {
        EXPECT_GT(nd.count(), 0) << "empty node " << n << " still linked";
      }
      for (unsigned e = 0; e < nd.count(); ++e) {
        std::string key(reinterpret_cast<const char*>(nd.key(e)), len);
        if (leaf) {
          out.push_back({key, nd.ptr(e)});
        } else {
          const uint32_t child = nd.ptr(e);
          Node c = node(child);
          EXPECT_EQ(c.parent(), n) << "child " << child;
          EXPECT_GT(c.count(), 0);
          if (c.count()) {
            EXPECT_EQ(std::memcmp(c.key(c.count() - 1), nd.key(e), len), 0)
                << "inner entry for " << child << " in " << n << " is not its highest key";
          }
          below.push_back(child);
        }
      }
      prev = n;
    }
    if (leaf) {
      EXPECT_EQ(h.last_leaf, level.back());
    }
    level = below;
  }
  for (size_t i = 1; i < out.size(); ++i) EXPECT_TRUE(out[i - 1] < out[i]) << "order at " << i;
  EXPECT_EQ(h.entries, out.size());
  EXPECT_EQ(h.first_record, out.empty() ? 0u : out.front().record);
  EXPECT_EQ(h.last_record, out.empty() ? 0u : out.back().record);
  return out;
}

}  // namespace tagset::files::testing
