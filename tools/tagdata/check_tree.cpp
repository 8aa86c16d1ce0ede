// The key file half of the checker: header, tree shape, links, order and counts.
//
// Key header (block 0, first 35 bytes):      Node (512 bytes):
//   +0  u32 root node     +20 u32 first rec    +0  u8  entry count
//   +4  u32 entry count   +24 u32 reserved     +1  u32 next node (right)
//   +8  u32 node count    +28 u8  key flags    +5  u32 previous node (left)
//   +12 u32 last leaf     +29 u8  per node     +9  u32 parent node
//   +16 u32 last rec      +30 u8  components   +13 entries: u32 pointer, key value
//                         +31 u16 entry size
//                         +33 u16 tree depth
// Leaves (level = depth) point at records, inner entries at a child node and carry
// the highest key value of that child.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/bytes.h"
#include "tools/tagdata/check.h"

namespace tagset::tagdata {

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kNodeHead = 13;
constexpr unsigned kDepthLimit = 32;

std::string num(uint64_t v) { return std::to_string(v); }

}  // namespace

std::vector<KeyEntry> check_key_tree(const std::vector<uint8_t>& raw, const KeyLayout& key, const std::string& file,
                                     std::vector<std::string>* findings, bool* walkable) {
  std::vector<KeyEntry> out;
  auto find = [&](const std::string& what) { findings->push_back(file + ": " + what); };
  // What a walk of the tree could trip over (a link or node that is not there, a
  // loop), beside what only makes its counts or its order wrong.
  auto broken = [&](const std::string& what) {
    find(what);
    if (walkable) *walkable = false;
  };
  if (raw.size() < 2 * kBlock) {
    broken("shorter than a header block and a root node (" + num(raw.size()) + " bytes)");
    return out;
  }
  if (raw.size() % kBlock) find("size " + num(raw.size()) + " is not a whole number of 512-byte blocks");
  const uint8_t* h = raw.data();
  const uint32_t root = get_u32(h), entries = get_u32(h + 4), node_count = get_u32(h + 8), last_leaf = get_u32(h + 12);
  const uint32_t last_rec = get_u32(h + 16), first_rec = get_u32(h + 20);
  const uint8_t flags = h[28], per_node = h[29], comps = h[30];
  const uint16_t esize = get_u16(h + 31), depth = get_u16(h + 33);
  const size_t len = key.length;
  if (esize != len + 4) {
    broken("entry size " + num(esize) + ", the key is " + num(len) + " bytes long");
    return out;
  }
  if (per_node != (kBlock - kNodeHead) / esize)
    broken("entries per node " + num(per_node) + ", should be " + num((kBlock - kNodeHead) / esize));
  if ((flags & 0x70) != (key.flags & 0x70))
    broken("key flags " + num(flags) + " differ from the data file's " + num(key.flags));
  if (comps != key.components.size())
    find("component count " + num(comps) + ", the key has " + num(key.components.size()));
  const uint32_t blocks = static_cast<uint32_t>(raw.size() / kBlock);
  if (uint64_t{node_count} + 1 > blocks)
    broken("node count " + num(node_count) + " but the file holds " + num(blocks - 1) + " nodes");
  const uint32_t usable = std::min<uint32_t>(node_count, blocks - 1);
  const size_t capacity = std::min<size_t>(per_node, (kBlock - kNodeHead) / esize);
  if (depth == 0 || depth > kDepthLimit) {
    broken("tree depth " + num(depth));
    return out;
  }
  if (root == 0 || root > usable) {
    broken("root node " + num(root) + " is not a node of the file");
    return out;
  }

  auto node = [&](uint32_t n) { return raw.data() + static_cast<size_t>(n) * kBlock; };
  auto count = [&](uint32_t n) { return std::min<size_t>(node(n)[0], capacity); };
  auto ptr = [&](uint32_t n, size_t e) { return get_u32(node(n) + kNodeHead + e * esize); };
  auto value = [&](uint32_t n, size_t e) {
    return std::string(reinterpret_cast<const char*>(node(n) + kNodeHead + e * esize + 4), len);
  };

  std::set<uint32_t> seen;
  std::vector<uint32_t> level = {root}, parents = {0};
  for (unsigned d = 1; d <= depth && !level.empty(); ++d) {
    const bool leaf = d == depth;
    std::vector<uint32_t> below, below_parents;
    for (size_t i = 0; i < level.size(); ++i) {
      const uint32_t n = level[i];
      const uint8_t* nd = node(n);
      const std::string at = "node " + num(n);
      if (nd[0] > capacity) broken(at + " holds " + num(nd[0]) + " entries, more than " + num(capacity));
      if (get_u32(nd + 9) != parents[i])
        broken(at + " names parent " + num(get_u32(nd + 9)) + ", its parent is " + num(parents[i]));
      const uint32_t want_prev = i ? level[i - 1] : 0, want_next = i + 1 < level.size() ? level[i + 1] : 0;
      if (get_u32(nd + 5) != want_prev)
        broken(at + " links left to " + num(get_u32(nd + 5)) + ", should be " + num(want_prev));
      if (get_u32(nd + 1) != want_next)
        broken(at + " links right to " + num(get_u32(nd + 1)) + ", should be " + num(want_next));
      if (count(n) == 0 && depth > 1) broken(at + " is empty but still in the tree");
      for (size_t e = 0; e < count(n); ++e) {
        if (leaf) {
          out.push_back({value(n, e), ptr(n, e)});
          continue;
        }
        const uint32_t child = ptr(n, e);
        if (child == 0 || child > usable) {
          broken(at + " entry " + num(e + 1) + " points at node " + num(child) + ", not a node of the file");
          continue;
        }
        if (!seen.insert(child).second || child == root) {
          broken("node " + num(child) + " is reached more than once");
          continue;
        }
        if (count(child) && value(child, count(child) - 1) != value(n, e))
          find(at + " entry " + num(e + 1) + " does not carry the highest key of node " + num(child));
        below.push_back(child);
        below_parents.push_back(n);
      }
    }
    if (leaf && last_leaf != level.back())
      broken("last leaf " + num(last_leaf) + ", the rightmost leaf is " + num(level.back()));
    if (!leaf && below.empty()) broken("the tree ends at level " + num(d) + " of " + num(depth));
    level = std::move(below);
    parents = std::move(below_parents);
  }
  seen.insert(root);
  // Nodes left out of the tree are zeroed when they empty; anything else is lost.
  for (uint32_t n = 1; n <= usable; ++n) {
    if (seen.count(n)) continue;
    const uint8_t* nd = node(n);
    if (std::any_of(nd, nd + kBlock, [](uint8_t b) { return b != 0; }))
      find("node " + num(n) + " is not in the tree but not emptied");
  }
  for (size_t i = 1; i < out.size(); ++i) {
    if (out[i] < out[i - 1] || out[i] == out[i - 1]) {
      find("entries out of order: record " + num(out[i].record) + " after record " + num(out[i - 1].record));
    } else if (!(key.flags & 0x10) && out[i].value == out[i - 1].value) {
      find("records " + num(out[i - 1].record) + " and " + num(out[i].record) +
           " share a value in a key without duplicates");
    }
  }
  if (entries != out.size()) find("entry count " + num(entries) + ", the tree holds " + num(out.size()));
  const uint32_t want_first = out.empty() ? 0 : out.front().record, want_last = out.empty() ? 0 : out.back().record;
  if (first_rec != want_first) find("first entry's record " + num(first_rec) + ", should be " + num(want_first));
  if (last_rec != want_last) find("last entry's record " + num(last_rec) + ", should be " + num(want_last));
  return out;
}

}  // namespace tagset::tagdata
