// Whether a key file's tree is whole: read after a recovery, before stations trust it.
#include <cstring>
#include <vector>

#include "files/internal.h"
#include "files/key_nodes.h"

namespace tagset::files {

namespace {

bool read_block(const KeyControl& k, uint32_t n, Node& out) {
  out.esize = k.entry_size();
  size_t got = 0;
  return fs().read_at(k.handle, static_cast<uint64_t>(n) * kBlockSize, out.b.data(), kBlockSize, &got) == 0 &&
         got == kBlockSize;
}

// Entries in key order: value, then record number.
int order(const uint8_t* a, const uint8_t* b, size_t len) {
  if (int c = std::memcmp(a + 4, b + 4, len)) return c;
  const uint32_t ra = get_u32(a), rb = get_u32(b);
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}

}  // namespace

// Every level a linked list in order, every inner entry its child's highest value and
// the child's parent, the header's counts and ends as the tree has them.
bool key_tree_sound(KeyControl& k) {
  if (k.handle < 0) return false;
  uint8_t hb[kKeyHeaderSize];
  size_t got = 0;
  if (fs().read_at(k.handle, 0, hb, sizeof hb, &got) != 0 || got != sizeof hb) return false;
  const KeyHeader h = KeyHeader::decode(hb);
  uint64_t size = 0;
  if (fs().size(k.handle, &size) != 0) return false;
  if (h.entry_size != k.entry_size() || h.depth < 1 || h.depth > kMaxDepth || h.root < 1 || h.root > h.nodes ||
      h.last_leaf < 1 || h.last_leaf > h.nodes || size < (static_cast<uint64_t>(h.nodes) + 1) * kBlockSize)
    return false;
  const size_t len = k.length;
  std::vector<uint32_t> level{h.root};
  std::vector<std::vector<uint8_t>> highs{{}};  // the value each node of the level must end with
  uint64_t visited = 0, entries = 0;
  std::vector<uint8_t> previous;  // the last leaf entry seen
  uint32_t first_record = 0, last_record = 0;
  for (unsigned depth = 1; depth <= h.depth; ++depth) {
    const bool leaf = depth == h.depth;
    std::vector<uint32_t> below;
    std::vector<std::vector<uint8_t>> below_highs;
    for (size_t i = 0; i < level.size(); ++i) {
      if (++visited > h.nodes) return false;
      const uint32_t n = level[i];
      if (n < 1 || n > h.nodes) return false;
      Node node;
      if (!read_block(k, n, node)) return false;
      if (node.count() > k.per_node() || (h.depth > 1 && node.count() == 0)) return false;
      if (node.prev() != (i > 0 ? level[i - 1] : 0u) || node.next() != (i + 1 < level.size() ? level[i + 1] : 0u))
        return false;
      if (depth == 1 && node.parent() != 0) return false;
      if (!highs[i].empty() && (node.count() == 0 || std::memcmp(node.key(node.count() - 1), highs[i].data(), len)))
        return false;
      for (unsigned e = 0; e < node.count(); ++e) {
        if (leaf) {
          if (!previous.empty() && order(previous.data(), node.entry(e), len) > 0) return false;
          previous.assign(node.entry(e), node.entry(e) + 4 + len);
          if (entries == 0) first_record = node.ptr(e);
          last_record = node.ptr(e);
          ++entries;
        } else {
          Node child;
          if (node.ptr(e) < 1 || node.ptr(e) > h.nodes || !read_block(k, node.ptr(e), child) ||
              child.parent() != n)
            return false;
          below.push_back(node.ptr(e));
          below_highs.emplace_back(node.key(e), node.key(e) + len);
        }
      }
    }
    if (leaf && level.back() != h.last_leaf) return false;
    level = std::move(below);
    highs = std::move(below_highs);
  }
  return entries == h.entries && first_record == h.first_record && last_record == h.last_record;
}

}  // namespace tagset::files
