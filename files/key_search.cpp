// Key trees: exact and positioned searches, positions by ordinal, and stepping
// along the leaves. A walk that visits more nodes than the file has, or meets
// links that disagree, finds the key file damaged (error 38).
#include "core/bytes.h"
#include "files/engine.h"
#include "files/key_nodes.h"

namespace tagset::files {

using tree::compare;
using tree::load;
using tree::WalkGuard;

uint32_t tree::highest_record(KeyControl& k, uint32_t n, unsigned level) {
  for (;;) {
    const Node node = load(k, n);
    if (node.count() == 0) raise(k.path, 38, k.handle);
    if (level >= k.hdr.depth) return node.ptr(node.count() - 1);
    n = node.ptr(node.count() - 1);
    ++level;
  }
}

// --- searching ------------------------------------------------------------------------

Search find_position(KeyControl& k, const std::vector<uint8_t>& value, uint32_t record) {
  Search s;
  if (k.hdr.entries == 0) {
    s.node = k.hdr.root;
    return s;
  }
  uint32_t n = k.hdr.root;
  WalkGuard guard{k};
  for (unsigned level = 1; level < k.hdr.depth; ++level) {
    Node node = load(k, n);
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
        n = node.ptr(i);
        break;
      }
      if (node.next() == 0) {
        s.node = k.hdr.last_leaf;
        s.index = load(k, s.node).count();
        return s;
      }
      n = node.next();
      node = load(k, n);
    }
  }
  for (;;) {
    guard.visit();
    Node leaf = load(k, n);
    for (unsigned i = 0; i < leaf.count(); ++i) {
      const int c = compare(leaf.key(i), value);
      if (c < 0) continue;
      if (c == 0 && record != 0 && leaf.ptr(i) < record) continue;
      s.result = (c == 0 && (record == 0 || leaf.ptr(i) == record)) ? 1 : 2;
      s.node = n;
      s.index = i;
      s.pointer = leaf.ptr(i);
      return s;
    }
    if (leaf.next() == 0) {
      s.node = n;
      s.index = leaf.count();
      return s;
    }
    n = leaf.next();
  }
}

bool find_value(KeyControl& k, const std::vector<uint8_t>& value) { return find_position(k, value, 0).result == 1; }

Search find_first(KeyControl& k) {
  Search s;
  uint32_t n = k.hdr.root;
  for (unsigned level = 1; level < k.hdr.depth; ++level) n = load(k, n).ptr(0);
  s.node = n;
  if (k.hdr.entries == 0) return s;
  Node leaf = load(k, n);
  WalkGuard guard{k};
  while (leaf.count() == 0 && leaf.next() != 0) {
    guard.visit();
    leaf = load(k, s.node = leaf.next());
  }
  if (leaf.count() == 0) return s;
  s.result = 1;
  s.pointer = leaf.ptr(0);
  return s;
}

Search find_last(KeyControl& k) {
  Search s;
  s.node = k.hdr.last_leaf;
  if (k.hdr.entries == 0) return s;
  Node leaf = load(k, s.node);
  if (leaf.count() == 0) return s;
  s.result = 1;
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
      out->result = 1;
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
    if (leaf.prev() != from) raise(k.path, 38, k.handle);  // the level's links disagree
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
    if (leaf.next() != from) raise(k.path, 38, k.handle);
    i = leaf.count();
  }
  *node = n;
  *index = i - 1;
  return true;
}

}  // namespace tagset::files
