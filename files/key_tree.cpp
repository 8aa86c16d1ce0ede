// Key trees: inserting and deleting entries in a key file's B+-tree, and reading
// and writing its nodes and header. Every inner entry holds its child's highest
// key value, every node's parent_node names the node whose entry points to it,
// and each level is a doubly linked list. Nodes are read and written one at a
// time, straight to the file.
#include <cstring>

#include "platform/bytes.h"
#include "core/errors.h"
#include "files/internal.h"
#include "files/key_nodes.h"

namespace tagset::files {

namespace {

using tree::compare;
using tree::load;

const char* kAddKey = "ERROR IN ADDKEY ";
const char* kDeleteKey = "UNABLE TO DELETE KEY";

uint32_t new_node(KeyControl& k, Node& node) {
  node.clear();
  node.esize = k.entry_size();
  return ++k.hdr.nodes;
}

std::vector<uint8_t> make_entry(uint32_t ptr, const uint8_t* key, size_t len) {
  std::vector<uint8_t> e(4 + len);
  put_u32(e.data(), ptr);
  std::memcpy(e.data() + 4, key, len);
  return e;
}

// The index of the entry in `parent` that points to `child`.
int entry_for(const Node& parent, uint32_t child) {
  for (unsigned i = 0; i < parent.count(); ++i)
    if (parent.ptr(i) == child) return static_cast<int>(i);
  return -1;
}

void set_parent(KeyControl& k, uint32_t child, uint32_t parent) {
  Node c = load(k, child);
  c.set_parent(parent);
  put_node(k, child, c);
}

// After the highest key of node n changed: carry it into the parent's entry for
// n, and on up while that entry is its node's last.
void carry_highest(KeyControl& k, uint32_t n, const Node& node) {
  if (node.count() == 0) return;
  std::vector<uint8_t> high(node.key(node.count() - 1), node.key(node.count() - 1) + k.length);
  uint32_t child = n;
  uint32_t up = node.parent();
  while (up != 0 && child != k.hdr.root) {
    Node p = load(k, up);
    const int j = entry_for(p, child);
    if (j < 0) raise(kAddKey, kErrInvalidKeyFile);
    if (compare(p.key(j), high) == 0) return;
    std::memcpy(p.entry(j) + 4, high.data(), k.length);
    put_node(k, up, p);
    if (j != p.count() - 1) return;
    child = up;
    up = p.parent();
  }
}

// A new root over the two nodes `left` and `right`.
void grow_root(KeyControl& k, uint32_t left, Node& l, uint32_t right, Node& r) {
  Node root;
  const uint32_t rn = new_node(k, root);
  auto le = make_entry(left, l.key(l.count() - 1), k.length);
  auto re = make_entry(right, r.key(r.count() - 1), k.length);
  root.insert_at(0, le.data());
  root.insert_at(1, re.data());
  l.set_parent(rn);
  r.set_parent(rn);
  put_node(k, left, l);
  put_node(k, right, r);
  put_node(k, rn, root);
  k.hdr.root = rn;
  ++k.hdr.depth;
}

// Inserts entry e at index i of node n (leaf when `leaf`).
void insert_into(KeyControl& k, uint32_t n, Node& node, unsigned i, const std::vector<uint8_t>& e, bool leaf) {
  const unsigned cap = k.per_node();
  const uint32_t moved_child = leaf ? 0 : get_u32(e.data());

  if (node.count() < cap) {
    // (A child entered here already names this node as its parent.)
    node.insert_at(i, e.data());
    put_node(k, n, node);
    if (i == node.count() - 1u) carry_highest(k, n, node);
    return;
  }

  // Full, appending at the right edge of the level: a new node to the right.
  if (i == node.count() && node.next() == 0) {
    Node m;
    const uint32_t mn = new_node(k, m);
    m.insert_at(0, e.data());
    m.set_prev(n);
    m.set_parent(node.parent());
    node.set_next(mn);
    if (leaf) k.hdr.last_leaf = mn;
    put_node(k, n, node);
    put_node(k, mn, m);
    if (!leaf) set_parent(k, moved_child, mn);
    if (n == k.hdr.root) {
      grow_root(k, n, node, mn, m);
      return;
    }
    Node p = load(k, node.parent());
    insert_into(k, node.parent(), p, p.count(), make_entry(mn, m.key(0), k.length), false);
    return;
  }

  // Full: move one entry to a left neighbour with room.
  if (node.prev() != 0) {
    Node l = load(k, node.prev());
    if (l.count() < cap) {
      std::vector<uint8_t> first;
      if (i == 0) {
        first = e;
      } else {
        first.assign(node.entry(0), node.entry(0) + k.entry_size());
        node.remove_at(0);
        node.insert_at(i - 1, e.data());
      }
      l.insert_at(l.count(), first.data());
      put_node(k, node.prev(), l);
      put_node(k, n, node);
      if (!leaf) set_parent(k, get_u32(first.data()), node.prev());
      carry_highest(k, node.prev(), l);
      if (i != 0 && i - 1 == node.count() - 1u) carry_highest(k, n, node);
      return;
    }
  }

  // Split: a new node to the left takes the first entries.
  std::vector<uint8_t> all(static_cast<size_t>(cap + 1) * k.entry_size());
  const size_t es = k.entry_size();
  std::memcpy(all.data(), node.entry(0), i * es);
  std::memcpy(all.data() + i * es, e.data(), es);
  std::memcpy(all.data() + (i + 1) * es, node.entry(i), (cap - i) * es);
  const unsigned take = leaf ? cap / 2 : 1;
  Node m;
  const uint32_t mn = new_node(k, m);
  for (unsigned j = 0; j < take; ++j) m.insert_at(j, all.data() + j * es);
  const uint32_t left = node.prev();
  std::memset(node.entry(0), 0, kNodeRoom);
  node.set_count(0);
  for (unsigned j = take; j <= cap; ++j) node.insert_at(j - take, all.data() + j * es);
  m.set_prev(left);
  m.set_next(n);
  m.set_parent(node.parent());
  node.set_prev(mn);
  if (left != 0) {
    Node l = load(k, left);
    l.set_next(mn);
    put_node(k, left, l);
  }
  put_node(k, mn, m);
  put_node(k, n, node);
  if (!leaf)
    for (unsigned j = 0; j < m.count(); ++j) set_parent(k, m.ptr(j), mn);
  if (i == cap) carry_highest(k, n, node);
  if (n == k.hdr.root) {
    grow_root(k, mn, m, n, node);
    return;
  }
  Node p = load(k, node.parent());
  const int j = entry_for(p, n);
  if (j < 0) raise(kAddKey, kErrInvalidKeyFile);
  insert_into(k, node.parent(), p, static_cast<unsigned>(j), make_entry(mn, m.key(m.count() - 1), k.length), false);
}

// Removes entry i of node n; empties nodes are unlinked and zeroed, a root left
// with one child in a tree of several levels gives way to that child.
void remove_from(KeyControl& k, uint32_t n, Node& node, unsigned i, bool leaf) {
  if (n == k.hdr.root) {
    if (k.hdr.depth > 1 && node.count() <= 2) {
      if (node.count() < 2) raise(kDeleteKey, kErrRebuildKeys);
      uint32_t child = node.ptr(1 - i);
      node.clear();
      put_node(k, n, node);
      --k.hdr.depth;
      for (;;) {
        Node c = load(k, child);
        c.set_parent(0);
        put_node(k, child, c);
        k.hdr.root = child;
        if (k.hdr.depth <= 1 || c.count() != 1) break;
        const uint32_t below = c.ptr(0);
        c.clear();
        put_node(k, child, c);
        --k.hdr.depth;
        child = below;
      }
      return;
    }
    node.remove_at(i);
    put_node(k, n, node);
    return;
  }
  if (node.count() == 1) {
    if (leaf && n == k.hdr.last_leaf && node.prev() != 0) k.hdr.last_leaf = node.prev();
    if (node.prev() != 0) {
      Node l = load(k, node.prev());
      l.set_next(node.next());
      put_node(k, node.prev(), l);
    }
    if (node.next() != 0) {
      Node r = load(k, node.next());
      r.set_prev(node.prev());
      put_node(k, node.next(), r);
    }
    const uint32_t up = node.parent();
    Node p = load(k, up);
    const int j = entry_for(p, n);
    if (j < 0) raise(kDeleteKey, kErrKeyParentMissing);
    node.clear();
    put_node(k, n, node);
    remove_from(k, up, p, static_cast<unsigned>(j), false);
    return;
  }
  const bool was_last = i == node.count() - 1u;
  node.remove_at(i);
  put_node(k, n, node);
  if (was_last) carry_highest(k, n, node);
}

}  // namespace

// --- nodes and headers ----------------------------------------------------------------

void get_node(KeyControl& k, uint32_t n, Node& out) {
  out.esize = k.entry_size();
  if (n < 1 || n > k.hdr.nodes) raise("ERROR IN GETNODE", kErrInvalidKeyFile);
  if (const uint8_t* kept = kept_node(k, n)) {
    std::memcpy(out.b.data(), kept, kBlockSize);
  } else {
    const uint64_t at = static_cast<uint64_t>(n) * kBlockSize;
    const bool viewed = k.file != nullptr && k.file->cache.local && read_through_view(k.view, k.handle, at, kBlockSize, out.b.data());
    if (!viewed && read_raw(k.path, k.handle, at, out.b.data(), kBlockSize) < kBlockSize)
      raise("ERROR IN GETNODE", kErrInvalidKeyFile);
    keep_node(k, n, out.b.data());
  }
  if (out.count() > k.per_node()) raise("ERROR IN GETNODE", kErrInvalidKeyFile);
}

void put_node(KeyControl& k, uint32_t n, const Node& node) {
  if (n < 1 || n > k.hdr.nodes) raise("ERROR IN PUTNODE", kErrInvalidKeyFile);
  write_raw(k.path, k.handle, static_cast<uint64_t>(n) * kBlockSize, node.b.data(), kBlockSize);
}

void write_key_header(KeyControl& k) {
  const auto b = k.hdr.encode();
  write_raw(k.path, k.handle, 0, b.data(), kKeyHeaderSize);
}

void refresh_key(KeyControl& k) {
  if (k.header_kept && k.file && kept_usable(*k.file)) return;
  uint8_t b[kBlockSize] = {};
  if (read_raw(k.path, k.handle, 0, b, kKeyHeaderSize) < kKeyHeaderSize) raise(k.path, kErrInvalidKeyFile, k.handle);
  k.hdr = KeyHeader::decode(b);
  if (k.hdr.entry_size != k.entry_size() || k.hdr.depth < 1 || k.hdr.depth > kMaxDepth || k.hdr.root < 1 ||
      k.hdr.root > k.hdr.nodes || k.hdr.last_leaf < 1 || k.hdr.last_leaf > k.hdr.nodes)
    raise(k.path, kErrInvalidKeyFile, k.handle);
  k.header_kept = k.file && kept_usable(*k.file);
}

void create_key_file(const std::string& path, const std::string& data_path, const KeyControl& k,
                     std::string_view text) {
  platform::Handle h = -1;
  if (platform::DosError e = fs().create(path, platform::Share::kDenyWrite, &h)) {
    if (e == platform::dos::kDiskFull || platform::dos::is_refused_name(fs().extended_error())) raise_dos(path, e, -1);
    raise(text, kErrInvalidFilename);
  }
  take_owner_of(h, data_path);
  KeyHeader hdr;
  hdr.flags = k.flags;
  hdr.per_node = k.per_node();
  hdr.components = static_cast<uint8_t>(k.comps.size());
  hdr.entry_size = k.entry_size();
  std::vector<uint8_t> blocks(2 * kBlockSize, 0);
  const auto b = hdr.encode();
  std::memcpy(blocks.data(), b.data(), kBlockSize);
  write_raw(path, h, 0, blocks.data(), blocks.size());
  if (platform::DosError e = fs().sync(h)) raise_dos(path, e, h);
  fs().close(h);
}

// --- changing ----------------------------------------------------------------------------

void add_entry(KeyControl& k, uint32_t record, const std::vector<uint8_t>& value) {
  if (!k.keeps_blank() && is_blank_key(k, value.data())) return;
  const Search s = find_position(k, value, record);
  if (s.result == Found::kExact) return;  // already there
  Node leaf = load(k, s.node);
  if (k.hdr.entries == 0) {
    k.hdr.first_record = k.hdr.last_record = record;
  } else {
    if (s.index == 0 && leaf.prev() == 0) k.hdr.first_record = record;
    if (s.result == Found::kPastLast) k.hdr.last_record = record;
  }
  ++k.hdr.entries;
  insert_into(k, s.node, leaf, s.index, make_entry(record, value.data(), k.length), true);
  write_key_header(k);
}

void delete_entry(KeyControl& k, uint32_t record, const std::vector<uint8_t>& value) {
  if (!k.keeps_blank() && is_blank_key(k, value.data())) return;
  const Search s = find_position(k, value, record);
  if (s.result != Found::kExact) raise(kDeleteKey, kErrRebuildKeys);
  Node leaf = load(k, s.node);
  --k.hdr.entries;
  if (record == k.hdr.last_record) {
    if (s.index > 0)
      k.hdr.last_record = leaf.ptr(s.index - 1);
    else if (leaf.prev() != 0) {
      Node l = load(k, leaf.prev());
      k.hdr.last_record = l.count() ? l.ptr(l.count() - 1) : 0;
    } else
      k.hdr.last_record = 0;
  }
  if (record == k.hdr.first_record) {
    if (s.index + 1u < leaf.count())
      k.hdr.first_record = leaf.ptr(s.index + 1);
    else if (leaf.next() != 0) {
      Node r = load(k, leaf.next());
      k.hdr.first_record = r.count() ? r.ptr(0) : 0;
    } else
      k.hdr.first_record = 0;
  }
  if (k.hdr.entries == 0) k.hdr.first_record = k.hdr.last_record = 0;
  remove_from(k, s.node, leaf, s.index, true);
  write_key_header(k);
}

}  // namespace tagset::files
