// BUILD: rebuilds key files from the data file in one sequential pass. Entries are
// sorted in memory up to the budget (files/build_sort.h); beyond it sorted runs go to
// the .KTP file and are merged. The tree is written bottom-up into a file under a temporary name and
// renamed into place, so an interrupted BUILD never leaves a half-built key file.
// A recovery rebuilds a key in place instead (rebuild_key_in_place), under the header
// lock, into the file other stations have open.
//
// Node numbering of a built tree: the root is node 1, then each level below from
// left to right; the leaves come last, so last_leaf is node_count.
#include "files/build_duplicate_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <queue>

#include "platform/bytes.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "platform/system_memory.h"
#include "files/build_sort.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/open.h"
#include "files/recovery.h"
#include "files/statements.h"

namespace tagset::files {

namespace {

const char* kText = "ERROR IN BUILD";

uint32_t record_of(const uint8_t* e, size_t len) {
  return (uint32_t{e[len]} << 24) | (uint32_t{e[len + 1]} << 16) | (uint32_t{e[len + 2]} << 8) | e[len + 3];
}

// A run of sorted entries on disk, read through a buffer.
struct Run {
  uint64_t at = 0, end = 0;
  std::vector<uint8_t> buf;
  size_t pos = 0, filled = 0;
};

class BuildOutput {
 public:
  BuildOutput(KeyControl& k, const std::string& tmp_path, platform::Handle h, uint32_t total, BuildDuplicateLog& duplicates)
      : k_(k), path_(tmp_path), h_(h), duplicates_(duplicates) {
    cap_ = k.per_node();
    len_ = k.length;
    std::vector<uint32_t> levels;  // node counts, leaves first
    uint32_t n = std::max<uint32_t>(1, (total + cap_ - 1) / cap_);
    levels.push_back(n);
    while (n > 1) {
      n = (n + cap_ - 1) / cap_;
      levels.push_back(n);
    }
    // First node number of each level: the root is 1, the leaves come last.
    first_.resize(levels.size());
    uint32_t next = 1;
    for (size_t l = levels.size(); l-- > 0;) {
      first_[l] = next;
      next += levels[l];
    }
    levels_ = levels;
    hdr_.flags = k.flags;
    hdr_.per_node = static_cast<uint8_t>(cap_);
    hdr_.components = static_cast<uint8_t>(k.comps.size());
    hdr_.entry_size = k.entry_size();
    hdr_.depth = static_cast<uint16_t>(levels.size());
    hdr_.nodes = next - 1;
    hdr_.root = 1;
    hdr_.last_leaf = hdr_.nodes;
    hdr_.entries = total;
    node_.esize = k.entry_size();
  }

  void add(const uint8_t* e) {
    const uint32_t rec = record_of(e, len_);
    if (seen_ == 0) hdr_.first_record = rec;
    hdr_.last_record = rec;
    // A run of equal values is one group, named by its first record.
    if (seen_ == 0 || std::memcmp(prev_.data(), e, len_) != 0) {
      prev_.assign(e, e + len_);
      group_rec_ = rec;
    } else if (!k_.dups()) {
      duplicates_.duplicate(k_, group_rec_, rec);
    }
    ++seen_;
    if (node_.count() == cap_) finish_leaf();
    uint8_t entry[4 + 255];
    put_u32(entry, rec);
    std::memcpy(entry + 4, e, len_);
    node_.insert_at(node_.count(), entry);
  }

  void finish() {
    if (node_.count() > 0 || leaves_ == 0) finish_leaf();
    flush_chunk();
    // Upper levels from the highest keys of the level below.
    std::vector<uint8_t> below = std::move(highs_);
    for (size_t l = 1; l < levels_.size(); ++l) {
      std::vector<uint8_t> highs;
      const uint32_t count = levels_[l - 1];
      for (uint32_t i = 0; i < levels_[l]; ++i) {
        Node node;
        node.esize = k_.entry_size();
        const uint32_t from = i * cap_, to = std::min<uint32_t>(count, from + cap_);
        for (uint32_t c = from; c < to; ++c) {
          uint8_t entry[4 + 255];
          put_u32(entry, first_[l - 1] + c);
          std::memcpy(entry + 4, below.data() + static_cast<size_t>(c) * len_, len_);
          node.insert_at(node.count(), entry);
        }
        link(node, l, i);
        highs.insert(highs.end(), node.key(node.count() - 1), node.key(node.count() - 1) + len_);
        write_node(first_[l] + i, node);
      }
      flush_chunk();
      below = std::move(highs);
    }
    const auto b = hdr_.encode();
    write_raw(path_, h_, 0, b.data(), kBlockSize);
  }

  const KeyHeader& header() const { return hdr_; }

 private:
  void link(Node& node, size_t level, uint32_t i) {
    node.set_prev(i > 0 ? first_[level] + i - 1 : 0);
    node.set_next(i + 1 < levels_[level] ? first_[level] + i + 1 : 0);
    node.set_parent(level + 1 < levels_.size() ? first_[level + 1] + i / cap_ : 0);
  }

  void finish_leaf() {
    link(node_, 0, leaves_);
    if (node_.count()) highs_.insert(highs_.end(), node_.key(node_.count() - 1), node_.key(node_.count() - 1) + len_);
    write_node(first_[0] + leaves_, node_);
    ++leaves_;
    node_.clear();
  }

  // Nodes are gathered and written in runs of consecutive node numbers.
  void write_node(uint32_t n, const Node& node) {
    if (!chunk_.empty() && n != chunk_first_ + chunk_.size() / kBlockSize) flush_chunk();
    if (chunk_.empty()) chunk_first_ = n;
    chunk_.insert(chunk_.end(), node.b.begin(), node.b.end());
    if (chunk_.size() >= 256 * kBlockSize) flush_chunk();
  }
  void flush_chunk() {
    if (chunk_.empty()) return;
    write_raw(path_, h_, static_cast<uint64_t>(chunk_first_) * kBlockSize, chunk_.data(), chunk_.size());
    chunk_.clear();
  }

  KeyControl& k_;
  std::string path_;
  platform::Handle h_;
  BuildDuplicateLog& duplicates_;
  uint32_t cap_, len_;
  std::vector<uint32_t> levels_, first_;
  KeyHeader hdr_;
  Node node_;
  uint32_t leaves_ = 0, seen_ = 0, group_rec_ = 0;
  std::vector<uint8_t> prev_, highs_, chunk_;
  uint32_t chunk_first_ = 0;
};

void read_run(const std::string& path, platform::Handle h, Run& r) {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(r.buf.size(), r.end - r.at));
  r.filled = read_raw(path, h, r.at, r.buf.data(), want);
  if (r.filled < want) raise(kText, kErrInvalidDataFile);
  r.at += r.filled;
  r.pos = 0;
}

// The entries collected in memory: the key values and record numbers of up to
// `capacity` records, and the items that sort them. The memory comes straight from
// the system and goes back to it when BUILD ends.
class Collection {
 public:
  Collection(size_t entry_size, size_t capacity)
      : size_(entry_size),
        capacity_(capacity),
        entries_(capacity * entry_size),
        items_(capacity * sizeof(SortItem)) {
    if (entries_.data() == nullptr || items_.data() == nullptr) raise(kText, kErrInsufficientMemory);
  }
  bool full() const { return count_ == capacity_; }
  size_t count() const { return count_; }
  // Room for the next entry; add() takes it.
  uint8_t* next() { return entries_.data() + count_ * size_; }
  void add() { ++count_; }
  void sort() { sort_entries(entries_.data(), size_, count_, items()); }
  // The i-th entry in sort order, after sort().
  const uint8_t* sorted(size_t i) const { return entries_.data() + static_cast<size_t>(items()[i].entry) * size_; }
  void clear() { count_ = 0; }

 private:
  SortItem* items() const { return reinterpret_cast<SortItem*>(items_.data()); }
  size_t size_, capacity_, count_ = 0;
  platform::SystemMemory entries_, items_;
};

// Writes the collection in sort order at the end of the runs file.
void write_run(const std::string& path, platform::Handle h, const Collection& c, size_t esize, uint64_t at) {
  std::vector<uint8_t> chunk;
  chunk.reserve(std::max<size_t>(esize, (256u << 10) / esize * esize));
  for (size_t i = 0; i < c.count(); ++i) {
    const uint8_t* e = c.sorted(i);
    chunk.insert(chunk.end(), e, e + esize);
    if (chunk.size() + esize > chunk.capacity() || i + 1 == c.count()) {
      write_raw(path, h, at, chunk.data(), chunk.size());
      at += chunk.size();
      chunk.clear();
    }
  }
}

// Reads the records and writes the key's tree into the file open as `out_h`, from
// block 0 on; returns its header.
KeyHeader write_tree(FileControl& fc, KeyControl& k, const std::string& out_path, platform::Handle out_h,
                     BuildDuplicateLog& duplicates) {
  const std::string final_path = key_file_name(fc.path, k);
  const std::string runs_path = with_extension(final_path, "KTP");
  const size_t len = k.length, esize = len + 4;
  const size_t budget = table().build_budget;

  // One sequential pass over the records.
  const DataHeader hdr = read_header(fc, false, false);
  fc.hdr = hdr;
  const size_t capacity = std::clamp<size_t>(budget / (esize + sizeof(SortItem)), 16, std::max<size_t>(16, hdr.record_slots));
  Collection collected(esize, capacity);
  std::vector<std::pair<uint64_t, uint64_t>> runs;  // offset, bytes
  platform::Handle runs_h = -1;
  uint64_t runs_size = 0;
  uint32_t total = 0;
  const KeyEncoder encoder;
  const size_t rlen = fc.record_length();
  const size_t batch = std::max<size_t>(1, (1u << 20) / rlen);
  platform::SystemMemory buf(batch * rlen);
  if (buf.data() == nullptr) raise(kText, kErrInsufficientMemory);
  for (uint32_t first = 1; first <= hdr.record_slots; first += static_cast<uint32_t>(batch)) {
    const size_t n = std::min<size_t>(batch, hdr.record_slots - first + 1);
    const size_t got = read_raw(fc.path, fc.handle, fc.record_pos(first), buf.data(), n * rlen);
    if (got < n * rlen) raise(final_path, kErrInvalidDataFile);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* r = buf.data() + i * rlen;
      if (r[0] & kStatusDeleted) continue;
      uint8_t* e = collected.next();
      encoder.encode(k, r + kPrefixSize, e);
      if (!k.keeps_blank() && is_blank_key(k, e)) continue;
      const uint32_t rec = first + static_cast<uint32_t>(i);
      e[len] = static_cast<uint8_t>(rec >> 24);
      e[len + 1] = static_cast<uint8_t>(rec >> 16);
      e[len + 2] = static_cast<uint8_t>(rec >> 8);
      e[len + 3] = static_cast<uint8_t>(rec);
      collected.add();
      ++total;
      if (collected.full()) {
        if (runs_h < 0) {
          if (platform::DosError made = fs().create(runs_path, platform::Share::kDenyWrite, &runs_h)) {
            if (platform::dos::is_refused_name(fs().extended_error())) raise_dos(runs_path, made, -1);
            raise(kText, kErrInvalidFilename);
          }
          take_owner_of(runs_h, fc.path);
        }
        collected.sort();
        write_run(runs_path, runs_h, collected, esize, runs_size);
        runs.emplace_back(runs_size, collected.count() * esize);
        runs_size += collected.count() * esize;
        collected.clear();
      }
    }
  }
  buf.release();
  collected.sort();

  BuildOutput out(k, out_path, out_h, total, duplicates);
  if (runs.empty()) {
    for (size_t i = 0; i < collected.count(); ++i) {
      if (i + 16 < collected.count()) __builtin_prefetch(collected.sorted(i + 16));
      out.add(collected.sorted(i));
    }
  } else {
    // Merge the runs on disk with the last collection, smallest head first.
    const size_t per_run = std::max<size_t>(esize, (budget / 2 / (runs.size() + 1)) / esize * esize);
    std::vector<Run> rs(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      rs[i].at = runs[i].first;
      rs[i].end = runs[i].first + runs[i].second;
      rs[i].buf.resize(per_run);
      read_run(runs_path, runs_h, rs[i]);
    }
    size_t last_pos = 0;
    auto head = [&](size_t i) -> const uint8_t* {
      return i < rs.size() ? rs[i].buf.data() + rs[i].pos : collected.sorted(last_pos);
    };
    auto greater = [&](size_t a, size_t b) { return std::memcmp(head(a), head(b), esize) > 0; };
    std::priority_queue<size_t, std::vector<size_t>, decltype(greater)> heap(greater);
    for (size_t i = 0; i < rs.size(); ++i)
      if (rs[i].filled) heap.push(i);
    if (collected.count() > 0) heap.push(rs.size());
    while (!heap.empty()) {
      const size_t i = heap.top();
      heap.pop();
      out.add(head(i));
      bool more = false;
      if (i == rs.size()) {
        more = ++last_pos < collected.count();
      } else {
        Run& r = rs[i];
        r.pos += esize;
        if (r.pos >= r.filled && r.at < r.end) read_run(runs_path, runs_h, r);
        more = r.pos < r.filled;
      }
      if (more) heap.push(i);
    }
  }
  out.finish();
  if (platform::DosError e = fs().sync(out_h)) raise_dos(final_path, e, out_h);
  if (runs_h >= 0) {
    fs().close(runs_h);
    fs().remove(runs_path);
  }
  return out.header();
}

void build_key(FileControl& fc, KeyControl& k, BuildDuplicateLog& duplicates) {
  if (k.handle >= 0) {
    unregister_open(k.handle);
    fs().close(k.handle);
    k.handle = -1;
  }
  const std::string final_path = key_file_name(fc.path, k);
  const std::string tmp_path = final_path + "~";
  platform::Handle out_h = -1;
  if (platform::DosError e = fs().create(tmp_path, platform::Share::kDenyWrite, &out_h))
    raise_dos(platform::dos::is_refused_name(fs().extended_error()) ? tmp_path : final_path, e, -1);
  take_owner_of(out_h, fc.path);  // the replaced key file stays open to every station that could use it
  const KeyHeader built = write_tree(fc, k, tmp_path, out_h, duplicates);
  fs().close(out_h);
  note_key_build(fc, k.number, built.encode().data());
  if (platform::DosError e = fs().rename(tmp_path, final_path)) raise_dos(final_path, e, -1);
  k.hdr = built;
  k.foreign = false;
}

}  // namespace

void rebuild_key_in_place(FileControl& fc, KeyControl& k) {
  BuildDuplicateLog duplicates(fc.path, with_extension(fc.path, "BLD"));
  const KeyHeader built = write_tree(fc, k, k.path, k.handle, duplicates);
  const uint64_t size = (static_cast<uint64_t>(built.nodes) + 1) * kBlockSize;
  if (platform::DosError e = fs().truncate(k.handle, size)) raise_dos(k.path, e, k.handle);
  if (platform::DosError e = fs().sync(k.handle)) raise_dos(k.path, e, k.handle);
  k.hdr = built;
  k.foreign = false;
}

void BUILD(Operand file_or_key) {
  set_error(kErrNone);
  KeyControl* key = nullptr;
  FileControl& fc = file_of(file_or_key, kText, &key);
  if (fc.shared()) raise(kText, kErrExclusiveAccessRequired);
  if (!fc.is_open()) {
    const uint16_t e = open_file(fc, false, false);
    if (e != kErrNone && e != kErrFileOpenedReadOnly) raise(kText, e);
  }
  // The journal's records name nodes of the key files about to be replaced.
  checkpoint(fc);
  BuildDuplicateLog duplicates(fc.path, with_extension(fc.path, "BLD"));
  for (KeyControl& k : fc.keys) {
    if (key != nullptr ? &k != key : k.is_index()) continue;
    build_key(fc, k, duplicates);
  }
  // The file stays open alone; its keys are opened so that changes keep them up to date.
  for (KeyControl& k : fc.keys) {
    if (k.is_index() || k.handle >= 0) continue;
    if (uint16_t e = open_key_file(fc, k)) raise(kText, e);
  }
  // The journal's checks of the key files are those of the new ones.
  if (has_journal(fc)) reset_journal(fc, read_journal_header(fc));
  if (duplicates.found()) set_error(kErrDuplicateKey);
}

}  // namespace tagset::files
