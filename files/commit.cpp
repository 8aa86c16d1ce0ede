// Committing a change: the journal first, synced, then the data and key files.
//
// A change's writes are held in memory while the statement works (files/change.h).
// At commit they go to the journal as one record, which is synced: that is the one
// sync of a change, and the point from which it survives a crash or a power cut. Then
// they are written into the data and key files, which are not synced: the next
// station to take the header lock reads them there at once, and the journal has them
// should the machine stop before they reach the disk. Every so many changes a
// checkpoint syncs the data and key files and empties the journal.
#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/recovery.h"

namespace tagset::files {

// --- pending writes ---------------------------------------------------------------------

void PendingWrites::write(uint64_t at, const uint8_t* bytes, size_t n) {
  if (n == 0) return;
  const uint64_t end = at + n;
  // The first range that reaches `at` (touching counts), and every range up to `end`.
  auto first = ranges_.upper_bound(at);
  if (first != ranges_.begin()) {
    auto prev = std::prev(first);
    if (prev->first + prev->second.size() >= at) first = prev;
  }
  auto last = first;
  uint64_t lo = at, hi = end;
  while (last != ranges_.end() && last->first <= end) {
    lo = std::min(lo, last->first);
    hi = std::max<uint64_t>(hi, last->first + last->second.size());
    ++last;
  }
  if (first != last && first->first == lo) {
    // Grow the first range in place (appends, the common case, stay cheap).
    std::vector<uint8_t>& v = first->second;
    if (v.size() < hi - lo) v.resize(static_cast<size_t>(hi - lo));
    for (auto it = std::next(first); it != last; ++it)  // the ranges do not overlap one another
      std::memcpy(v.data() + (it->first - lo), it->second.data(), it->second.size());
    std::memcpy(v.data() + (at - lo), bytes, n);
    ranges_.erase(std::next(first), last);
    return;
  }
  std::vector<uint8_t> merged(static_cast<size_t>(hi - lo));
  for (auto it = first; it != last; ++it) std::memcpy(merged.data() + (it->first - lo), it->second.data(), it->second.size());
  std::memcpy(merged.data() + (at - lo), bytes, n);
  ranges_.erase(first, last);
  ranges_.emplace(lo, std::move(merged));
}

size_t PendingWrites::read(uint64_t at, uint8_t* buf, size_t n, size_t got) const {
  const uint64_t end = at + n;
  auto it = ranges_.upper_bound(at);
  if (it != ranges_.begin()) --it;
  for (; it != ranges_.end() && it->first < end; ++it) {
    const uint64_t r_end = it->first + it->second.size();
    if (r_end <= at) continue;
    const uint64_t from = std::max(at, it->first), to = std::min(end, r_end);
    if (from - at > got) std::memset(buf + got, 0, static_cast<size_t>(from - at - got));  // a gap reads as zeros
    std::memcpy(buf + (from - at), it->second.data() + (from - it->first), static_cast<size_t>(to - from));
    got = std::max<size_t>(got, static_cast<size_t>(to - at));
  }
  return got;
}

PendingWrites* pending_for(platform::Handle h) {
  FileTable& t = table();
  if (t.changing.empty()) return nullptr;
  auto it = t.changing.find(h);
  return it == t.changing.end() ? nullptr : &it->second->pending[h];
}

FileControl* changing_file(platform::Handle h) {
  FileTable& t = table();
  auto it = t.changing.find(h);
  return it == t.changing.end() ? nullptr : it->second->file;
}

// --- applying ---------------------------------------------------------------------------

namespace {

struct Piece {
  platform::Handle h;
  uint8_t file;
  uint64_t at;
  const uint8_t* bytes;
  size_t n;
};

const std::string& path_of(const FileControl& fc, uint8_t file) {
  return file == 0 || file > fc.keys.size() ? fc.path : fc.keys[file - 1].path;
}

// A replayed record image keeps the hold mark the file has: a live station may hold
// it now, and the hold marks are not journaled.
void keep_hold_marks(const FileControl& fc, uint64_t at, const uint8_t* now, std::vector<uint8_t>& image) {
  const uint64_t first = fc.hdr.data_offset, rl = fc.record_length();
  if (rl == 0 || at + image.size() <= first) return;
  uint64_t pos = at <= first ? first : first + (at - first + rl - 1) / rl * rl;
  for (; pos < at + image.size(); pos += rl) {
    uint8_t& img = image[pos - at];
    const uint8_t disk = now[pos - at];
    if (!(img & kStatusDeleted) && !(disk & kStatusDeleted))
      img = static_cast<uint8_t>((img & ~kStatusHeld) | (disk & kStatusHeld));
  }
}

}  // namespace

bool apply_record(FileControl& fc, const JournalRecord& r, const std::vector<platform::Handle>& handles, bool replay,
                  platform::DosError* failed) {
  *failed = 0;
  std::map<platform::Handle, uint64_t> sizes;
  std::vector<Piece> beyond, header, rest;
  for (const JournalWrite& w : r.writes) {
    const platform::Handle h = w.file < handles.size() ? handles[w.file] : -1;
    if (h < 0 || w.bytes.empty()) continue;  // a key file that is gone is built again from the records
    if (!sizes.count(h)) {
      uint64_t s = 0;
      if (platform::DosError e = fs().size(h, &s)) raise_dos(path_of(fc, w.file), e, h);
      sizes[h] = s;
    }
    const uint64_t size = sizes[h], end = w.offset + w.bytes.size();
    if (end <= size) {
      (w.file == 0 && w.offset < kHeaderSize ? header : rest).push_back({h, w.file, w.offset, w.bytes.data(), w.bytes.size()});
    } else if (w.offset >= size) {
      beyond.push_back({h, w.file, w.offset, w.bytes.data(), w.bytes.size()});
    } else {
      const size_t inside = static_cast<size_t>(size - w.offset);
      rest.push_back({h, w.file, w.offset, w.bytes.data(), inside});
      beyond.push_back({h, w.file, size, w.bytes.data() + inside, w.bytes.size() - inside});
    }
  }
  // What lies beyond a file's end first, in order: should the disk be full, the files
  // are cut back and nothing else has changed.
  std::sort(beyond.begin(), beyond.end(), [](const Piece& a, const Piece& b) {
    return a.h != b.h ? a.h < b.h : a.at < b.at;
  });
  for (const Piece& p : beyond) {
    size_t put = 0;
    platform::DosError e = fs().write_at(p.h, p.at, p.bytes, p.n, &put);
    if (e == 0 && put != p.n) e = platform::dos::kAccessDenied;
    if (e != 0) {
      const platform::DosError ext = fs().extended_error();
      for (const auto& [h, s] : sizes) fs().truncate(h, s);
      set_dos_error(e, ext);
      *failed = e;
      return false;
    }
  }
  bool wrote = !beyond.empty();
  auto put = [&](const Piece& p) {
    if (replay) {
      std::vector<uint8_t> now(p.n);
      read_raw(path_of(fc, p.file), p.h, p.at, now.data(), p.n);
      std::vector<uint8_t> image(p.bytes, p.bytes + p.n);
      if (p.file == 0) keep_hold_marks(fc, p.at, now.data(), image);
      if (image == now) return;
      write_raw(path_of(fc, p.file), p.h, p.at, image.data(), image.size());
    } else {
      write_raw(path_of(fc, p.file), p.h, p.at, p.bytes, p.n);
    }
    wrote = true;
  };
  // The header next: its new change stamp tells every other station to look at the
  // journal before it trusts what it reads.
  for (const Piece& p : header) put(p);
  for (const Piece& p : rest) put(p);
  return wrote;
}

std::vector<platform::Handle> change_handles(const FileControl& fc) {
  std::vector<platform::Handle> out(fc.keys.size() + 1, -1);
  out[0] = fc.handle;
  for (const KeyControl& k : fc.keys) out[k.number] = k.is_index() ? -1 : k.handle;
  return out;
}

// --- changes ----------------------------------------------------------------------------

namespace {

void stop_holding(FileControl& fc) {
  FileTable& t = table();
  for (auto it = t.changing.begin(); it != t.changing.end();)
    it = it->second == fc.change.get() ? t.changing.erase(it) : std::next(it);
}

uint8_t file_number(const FileControl& fc, platform::Handle h) {
  for (const KeyControl& k : fc.keys)
    if (k.handle == h) return k.number;
  return 0;
}

using FileWrites = std::vector<std::pair<uint8_t, const PendingWrites*>>;

// What the station kept of the file took the change's bytes as they were written
// (keep_written); now that they are in the files it stands again, unless it did not
// stand all along. A key header written by the change is kept when it is the one in
// memory; a key file the change wrote without its header has its header read again.
void keep_committed(FileControl& fc, bool usable, const FileWrites& files) {
  if (!usable || !fc.cache.valid) return;
  for (const auto& [file, p] : files) {
    if (file == 0 || file > fc.keys.size()) continue;
    KeyControl& k = fc.keys[file - 1];
    const auto& ranges = p->ranges();
    const auto b = k.hdr.encode();
    k.header_kept = !ranges.empty() && ranges.begin()->first == 0 && ranges.begin()->second.size() >= kKeyHeaderSize &&
                    std::memcmp(ranges.begin()->second.data(), b.data(), kKeyHeaderSize) == 0;
  }
  fc.cache.writes = *fc.cache.station_writes;
}

// A commit that fails leaves what is kept holding bytes the files do not have.
struct DropKeptUnlessDone {
  FileControl& fc;
  bool done = false;
  ~DropKeptUnlessDone() {
    if (!done) drop_kept(fc);
  }
};

}  // namespace

void begin_change(FileControl& fc, uint8_t op, bool transaction) {
  if (fc.keys_closed) raise("ERROR IN ADD", kErrRebuildKeys, fc.handle);  // the keys would fall behind
  if (fc.locking() && has_journal(fc)) finish_journal_tail(fc);
  auto c = std::make_shared<Change>();
  c->op = op;
  c->transaction = transaction;
  c->stamp_before = fc.hdr.stamp();
  c->file = &fc;
  fc.change = c;
  FileTable& t = table();
  t.changing[fc.handle] = c.get();
  for (KeyControl& k : fc.keys)
    if (k.handle >= 0) t.changing[k.handle] = c.get();
}

void drop_change(FileControl& fc) {
  if (!fc.change) return;
  stop_holding(fc);
  fc.change.reset();
  drop_kept(fc);  // what the station kept may hold bytes of the change
}

void commit_change(FileControl& fc) {
  if (!fc.change) return;
  const std::shared_ptr<Change> c = fc.change;
  const bool kept = kept_usable(fc);
  DropKeptUnlessDone guard{fc};
  stop_holding(fc);
  fc.change.reset();
  JournalRecord r;
  r.op = c->transaction ? static_cast<uint8_t>(kOpTransaction) : c->op;
  r.record = c->transaction ? c->statements : c->record;
  r.stamp_before = c->stamp_before;
  // The data file's writes first, then each key file's.
  FileWrites files;
  for (const auto& [h, p] : c->pending) files.emplace_back(file_number(fc, h), &p);
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [file, p] : files)
    for (const auto& [at, bytes] : p->ranges()) r.writes.push_back(JournalWrite{file, at, bytes});
  if (r.writes.empty()) {
    guard.done = true;
    return;
  }
  const std::vector<platform::Handle> handles = change_handles(fc);
  platform::DosError failed = 0;
  // A file that may be changed always has its journal (open_journal stops otherwise).
  if (!has_journal(fc)) raise_message(fc.path, "NO CHANGE IS MADE WITHOUT THE JOURNAL");
  append_record(fc, r);
  // From here on the change is the journal's: should it be cut short, the next
  // station to take the header lock finishes it.
  fc.journal.abandoned = true;
  apply_record(fc, r, handles, false, &failed);
  if (failed) {
    cancel_record(fc, r);
    fc.journal.abandoned = false;
    raise_dos(fc.path, failed, fc.handle);
  }
  mark_applied(fc, r);
  fc.journal.abandoned = false;
  fc.journal.checked_stamp = fc.hdr.stamp();
  keep_committed(fc, kept, files);
  note_committed(fc);
  guard.done = true;
  if (r.sequence >= table().checkpoint_every || fc.journal.end >= table().checkpoint_bytes) checkpoint(fc);
}

ChangeScope::ChangeScope(FileControl& fc, uint8_t op) : fc_(fc) {
  if (fc.change) return;  // a transaction is open: this statement joins it
  begin_change(fc, op, false);
  own_ = true;
}

ChangeScope::~ChangeScope() {
  if (own_) drop_change(fc_);
}

void ChangeScope::commit(uint32_t record) {
  if (!fc_.change) return;
  ++fc_.change->statements;
  fc_.change->record = record;
  if (own_) {
    own_ = false;
    commit_change(fc_);
  }
}

}  // namespace tagset::files
