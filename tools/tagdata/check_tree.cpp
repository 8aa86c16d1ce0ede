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

#include "platform/bytes.h"
#include "tools/tagdata/check.h"
#include "tools/tagdata/file_windows.h"

namespace tagset::tagdata {

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kNodeHead = 13;
constexpr unsigned kDepthLimit = 32;

std::string num(uint64_t v) { return std::to_string(v); }

}  // namespace

void check_key_tree(FileWindows& file, const KeyLayout& key, const std::string& name,
                    std::vector<std::string>* findings, const KeyEntrySink& entry, bool* walkable) {
  auto find = [&](const std::string& what) { findings->push_back(name + ": " + what); };
  // What a walk of the tree could trip over (a link or node that is not there, a
  // loop), beside what only makes its counts or its order wrong.
  auto broken = [&](const std::string& what) {
    find(what);
    if (walkable) *walkable = false;
  };
  const uint64_t size = file.size();
  if (size < 2 * kBlock) {
    broken("shorter than a header block and a root node (" + num(size) + " bytes)");
    return;
  }
  if (size % kBlock) find("size " + num(size) + " is not a whole number of 512-byte blocks");
  uint8_t h[kBlock];
  std::memcpy(h, file.at(0, kBlock), kBlock);
  const uint32_t root = get_u32(h), entries = get_u32(h + 4), node_count = get_u32(h + 8), last_leaf = get_u32(h + 12);
  const uint32_t last_rec = get_u32(h + 16), first_rec = get_u32(h + 20);
  const uint8_t flags = h[28], per_node = h[29], comps = h[30];
  const uint16_t esize = get_u16(h + 31), depth = get_u16(h + 33);
  const size_t len = key.length;
  if (esize != len + 4) {
    broken("entry size " + num(esize) + ", the key is " + num(len) + " bytes long");
    return;
  }
  if (per_node != (kBlock - kNodeHead) / esize)
    broken("entries per node " + num(per_node) + ", should be " + num((kBlock - kNodeHead) / esize));
  if ((flags & 0x70) != (key.flags & 0x70))
    broken("key flags " + num(flags) + " differ from the data file's " + num(key.flags));
  if (comps != key.components.size())
    find("component count " + num(comps) + ", the key has " + num(key.components.size()));
  const uint64_t blocks = size / kBlock;
  if (uint64_t{node_count} + 1 > blocks)
    broken("node count " + num(node_count) + " but the file holds " + num(blocks - 1) + " nodes");
  const uint32_t usable = static_cast<uint32_t>(std::min<uint64_t>(node_count, blocks - 1));
  const size_t capacity = std::min<size_t>(per_node, (kBlock - kNodeHead) / esize);
  if (depth == 0 || depth > kDepthLimit) {
    broken("tree depth " + num(depth));
    return;
  }
  if (root == 0 || root > usable) {
    broken("root node " + num(root) + " is not a node of the file");
    return;
  }

  // One node at a time, copied out of the file's window.
  struct Node {
    uint8_t b[kBlock];
  };
  auto load = [&](uint32_t n, Node* out) { std::memcpy(out->b, file.at(uint64_t{n} * kBlock, kBlock), kBlock); };
  auto count = [&](const Node& nd) { return std::min<size_t>(nd.b[0], capacity); };
  auto ptr = [&](const Node& nd, size_t e) { return get_u32(nd.b + kNodeHead + e * esize); };
  auto value = [&](const Node& nd, size_t e) {
    return std::string(reinterpret_cast<const char*>(nd.b + kNodeHead + e * esize + 4), len);
  };

  // The leaf entries as they come, checked against the one before.
  uint64_t held = 0;
  KeyEntry previous;
  uint32_t first_seen = 0, last_seen = 0;
  bool going = true;
  auto take = [&](std::string v, uint32_t record) {
    KeyEntry e{std::move(v), record};
    if (held > 0) {
      if (e < previous || e == previous) {
        find("entries out of order: record " + num(e.record) + " after record " + num(previous.record));
      } else if (!(key.flags & 0x10) && e.value == previous.value) {
        find("records " + num(previous.record) + " and " + num(e.record) + " share a value in a key without duplicates");
      }
    } else {
      first_seen = e.record;
    }
    last_seen = e.record;
    ++held;
    going = entry(e.value, e.record);
    previous = std::move(e);
  };

  std::vector<bool> seen(uint64_t{usable} + 1, false);
  std::vector<uint32_t> level = {root}, parents = {0};
  Node nd, child;
  for (unsigned d = 1; d <= depth && !level.empty(); ++d) {
    const bool leaf = d == depth;
    std::vector<uint32_t> below, below_parents;
    for (size_t i = 0; i < level.size(); ++i) {
      const uint32_t n = level[i];
      load(n, &nd);
      const std::string at = "node " + num(n);
      if (nd.b[0] > capacity) broken(at + " holds " + num(nd.b[0]) + " entries, more than " + num(capacity));
      if (get_u32(nd.b + 9) != parents[i])
        broken(at + " names parent " + num(get_u32(nd.b + 9)) + ", its parent is " + num(parents[i]));
      const uint32_t want_prev = i ? level[i - 1] : 0, want_next = i + 1 < level.size() ? level[i + 1] : 0;
      if (get_u32(nd.b + 5) != want_prev)
        broken(at + " links left to " + num(get_u32(nd.b + 5)) + ", should be " + num(want_prev));
      if (get_u32(nd.b + 1) != want_next)
        broken(at + " links right to " + num(get_u32(nd.b + 1)) + ", should be " + num(want_next));
      if (count(nd) == 0 && depth > 1) broken(at + " is empty but still in the tree");
      for (size_t e = 0; e < count(nd); ++e) {
        if (leaf) {
          take(value(nd, e), ptr(nd, e));
          if (!going) return;
          continue;
        }
        const uint32_t c = ptr(nd, e);
        if (c == 0 || c > usable) {
          broken(at + " entry " + num(e + 1) + " points at node " + num(c) + ", not a node of the file");
          continue;
        }
        if (seen[c] || c == root) {
          broken("node " + num(c) + " is reached more than once");
          continue;
        }
        seen[c] = true;
        load(c, &child);
        if (count(child) && value(child, count(child) - 1) != value(nd, e))
          find(at + " entry " + num(e + 1) + " does not carry the highest key of node " + num(c));
        below.push_back(c);
        below_parents.push_back(n);
      }
    }
    if (leaf && last_leaf != level.back())
      broken("last leaf " + num(last_leaf) + ", the rightmost leaf is " + num(level.back()));
    if (!leaf && below.empty()) broken("the tree ends at level " + num(d) + " of " + num(depth));
    level = std::move(below);
    parents = std::move(below_parents);
  }
  seen[root] = true;
  // Nodes left out of the tree are zeroed when they empty; anything else is lost.
  for (uint32_t n = 1; n <= usable; ++n) {
    if (seen[n]) continue;
    const uint8_t* b = file.at(uint64_t{n} * kBlock, kBlock);
    if (std::any_of(b, b + kBlock, [](uint8_t x) { return x != 0; }))
      find("node " + num(n) + " is not in the tree but not emptied");
  }
  if (entries != held) find("entry count " + num(entries) + ", the tree holds " + num(held));
  if (first_rec != first_seen) find("first entry's record " + num(first_rec) + ", should be " + num(first_seen));
  if (last_rec != last_seen) find("last entry's record " + num(last_rec) + ", should be " + num(last_seen));
}

}  // namespace tagset::tagdata
