// Key trees: exact and positioned searches, positions by ordinal, and stepping
// along the leaves. A walk that visits more nodes than the file has, or meets
// links that disagree, finds the key file damaged (error 38).
#include "platform/bytes.h"
#include "files/internal.h"
#include "files/key_nodes.h"

namespace tagset::files {

using tree::compare;
using tree::load;
using tree::WalkGuard;

namespace {

// Node n reached through an entry of node `from` (0 for the root): its parent link
// must name that node, or the tree's shape is not what its header says.
Node load_below(KeyControl& k, uint32_t n, uint32_t from) {
  Node node = load(k, n);
  if (node.parent() != from) raise(k.path, kErrInvalidKeyFile, k.handle);
  return node;
}

// The last leaf, reached down the right edge of the tree; it must be the one the
// header names, since insertions after the last entry go there.
uint32_t rightmost_leaf(KeyControl& k) {
  uint32_t n = k.hdr.root;
  Node node = load_below(k, n, 0);
  for (unsigned level = 1; level < k.hdr.depth; ++level) {
    if (node.count() == 0 || node.next() != 0) raise(k.path, kErrInvalidKeyFile, k.handle);
    const uint32_t child = node.ptr(node.count() - 1u);
    node = load_below(k, child, n);
    n = child;
  }
  if (n != k.hdr.last_leaf || node.next() != 0) raise(k.path, kErrInvalidKeyFile, k.handle);
  return n;
}

}  // namespace

uint32_t tree::highest_record(KeyControl& k, uint32_t n, unsigned level) {
  uint32_t from = 0;
  for (;;) {
    const Node node = from ? load_below(k, n, from) : load(k, n);
    if (node.count() == 0) raise(k.path, kErrInvalidKeyFile, k.handle);
    if (level >= k.hdr.depth) return node.ptr(node.count() - 1);
    from = n;
    n = node.ptr(node.count() - 1);
    ++level;
  }
}

// --- searching ------------------------------------------------------------------------

Search find_position(KeyControl& k, const std::vector<uint8_t>& value, uint32_t record) {
  Search s;
  if (k.hdr.entries == 0) {
    // An empty tree is a single empty root; anything else means the count is wrong.
    if (k.hdr.depth != 1 || load_below(k, k.hdr.root, 0).count() != 0) raise(k.path, kErrInvalidKeyFile, k.handle);
    s.node = k.hdr.root;
    return s;
  }
  uint32_t n = k.hdr.root, from = 0;
  WalkGuard guard{k};
  for (unsigned level = 1; level < k.hdr.depth; ++level) {
    Node node = load_below(k, n, from);
    for (;;) {
      guard.visit();
      unsigned i = 0;
      while (i < node.count() && compare(node.key(i), value) < 0) ++i;
      if (record != 0 && i < node.count() && compare(node.key(i), value) == 0) {
        // Children whose highest value equals the sought one are ordered by record
        // number: find the first whose highest record is not below the sought one.
        unsigned j = i;
        while (j < node.count() && compare(node.key(j), value) == 0) ++j;
        unsigned lo = i, hi = j;
        while (lo < hi) {
          const unsigned mid = (lo + hi) / 2;
          if (tree::highest_record(k, node.ptr(mid), level + 1) >= record)
            hi = mid;
          else
            lo = mid + 1;
        }
        i = lo;
      }
      if (i < node.count()) {
        from = n;
        n = node.ptr(i);
        break;
      }
      if (node.next() == 0) {
        s.node = rightmost_leaf(k);
        s.index = load(k, s.node).count();
        return s;
      }
      const uint32_t left = n;
      n = node.next();
      node = load(k, n);
      if (node.prev() != left) raise(k.path, kErrInvalidKeyFile, k.handle);  // the level's links disagree
    }
  }
  for (bool first = true;; first = false) {
    guard.visit();
    Node leaf = first ? load_below(k, n, from) : load(k, n);
    for (unsigned i = 0; i < leaf.count(); ++i) {
      const int c = compare(leaf.key(i), value);
      if (c < 0) continue;
      if (c == 0 && record != 0 && leaf.ptr(i) < record) continue;
      s.result = (c == 0 && (record == 0 || leaf.ptr(i) == record)) ? Found::kExact : Found::kAbove;
      s.node = n;
      s.index = i;
      s.pointer = leaf.ptr(i);
      return s;
    }
    if (leaf.next() == 0) {
      if (n != k.hdr.last_leaf) raise(k.path, kErrInvalidKeyFile, k.handle);
      s.node = n;
      s.index = leaf.count();
      return s;
    }
    const uint32_t left = n;
    n = leaf.next();
    if (load(k, n).prev() != left) raise(k.path, kErrInvalidKeyFile, k.handle);
  }
}

bool find_value(KeyControl& k, const std::vector<uint8_t>& value) {
  return find_position(k, value, 0).result == Found::kExact;
}

Search find_first(KeyControl& k) {
  Search s;
  uint32_t n = k.hdr.root;
  Node node = load_below(k, n, 0);
  for (unsigned level = 1; level < k.hdr.depth; ++level) {
    if (node.count() == 0) raise(k.path, kErrInvalidKeyFile, k.handle);
    const uint32_t child = node.ptr(0);
    node = load_below(k, child, n);
    n = child;
  }
  s.node = n;
  if (k.hdr.entries == 0) return s;
  Node leaf = load(k, n);
  WalkGuard guard{k};
  while (leaf.count() == 0 && leaf.next() != 0) {
    guard.visit();
    leaf = load(k, s.node = leaf.next());
  }
  if (leaf.count() == 0) return s;
  s.result = Found::kExact;
  s.pointer = leaf.ptr(0);
  return s;
}

Search find_last(KeyControl& k) {
  Search s;
  s.node = k.hdr.last_leaf;
  if (k.hdr.entries == 0) return s;
  rightmost_leaf(k);
  Node leaf = load(k, s.node);
  if (leaf.count() == 0) return s;
  s.result = Found::kExact;
  s.index = leaf.count() - 1u;
  s.pointer = leaf.ptr(s.index);
  return s;
}

bool find_ordinal(KeyControl& k, uint32_t n, Search* out) {
  if (n < 1 || n > k.hdr.entries) return false;
  Search s = find_first(k);
  uint32_t node = s.node;
  WalkGuard guard{k};
  while (node != 0) {
    guard.visit();
    Node leaf = load(k, node);
    if (n <= leaf.count()) {
      out->result = Found::kExact;
      out->node = node;
      out->index = n - 1;
      out->pointer = leaf.ptr(n - 1);
      return true;
    }
    n -= leaf.count();
    node = leaf.next();
  }
  return false;
}

uint32_t ordinal_of_record(KeyControl& k, uint32_t record) {
  if (k.hdr.entries == 0) return 0;
  uint32_t node = find_first(k).node;
  uint32_t seen = 0;
  WalkGuard guard{k};
  while (node != 0) {
    guard.visit();
    Node leaf = load(k, node);
    for (unsigned i = 0; i < leaf.count(); ++i) {
      ++seen;
      if (leaf.ptr(i) == record) return seen;
    }
    node = leaf.next();
  }
  return 0;
}

uint32_t entry_at(KeyControl& k, uint32_t node, unsigned index, std::vector<uint8_t>* value) {
  Node leaf = load(k, node);
  if (index >= leaf.count()) return 0;
  if (value) value->assign(leaf.key(index), leaf.key(index) + k.length);
  return leaf.ptr(index);
}

bool step_next(KeyControl& k, uint32_t* node, unsigned* index) {
  if (k.hdr.entries == 0) return false;
  uint32_t n = *node;
  unsigned i = *index + 1;
  Node leaf = load(k, n);
  WalkGuard guard{k};
  while (i >= leaf.count()) {
    guard.visit();
    if (leaf.next() == 0) return false;
    const uint32_t from = n;
    n = leaf.next();
    i = 0;
    leaf = load(k, n);
    if (leaf.prev() != from) raise(k.path, kErrInvalidKeyFile, k.handle);  // the level's links disagree
  }
  *node = n;
  *index = i;
  return true;
}

bool step_previous(KeyControl& k, uint32_t* node, unsigned* index) {
  if (k.hdr.entries == 0) return false;
  uint32_t n = *node;
  Node leaf = load(k, n);
  unsigned i = std::min<unsigned>(*index, leaf.count());
  WalkGuard guard{k};
  while (i == 0) {
    guard.visit();
    if (leaf.prev() == 0) return false;
    const uint32_t from = n;
    n = leaf.prev();
    leaf = load(k, n);
    if (leaf.next() != from) raise(k.path, kErrInvalidKeyFile, k.handle);
    i = leaf.count();
  }
  *node = n;
  *index = i - 1;
  return true;
}

}  // namespace tagset::files
