#include "files/journal.h"

#include <cstring>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/folder_lock.h"
#include "files/internal.h"
#include "files/stamp.h"

namespace tagset::files {

namespace {

constexpr uint64_t kRoom = 64 * 1024;               // made ready beyond the last record
constexpr uint64_t kKeepAtMost = 8 * 1024 * 1024;  // a checkpoint cuts a journal longer than this

platform::Share share_of(const FileControl& fc) {
  return fc.shared() ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
}

void put_header(FileControl& fc) {
  const auto b = fc.journal.head.encode();
  write_raw(fc.journal.path, fc.journal.handle, 0, b.data(), b.size());
}

void sync_journal(FileControl& fc) {
  if (platform::DosError e = fs().sync(fc.journal.handle)) raise_dos(fc.journal.path, e, fc.journal.handle);
}

// Zeros from the file's end up to `size`: room that later records fill without
// changing the file's length.
platform::DosError make_room(FileControl& fc, uint64_t size) {
  JournalState& j = fc.journal;
  const std::vector<uint8_t> zeros(64 * 1024, 0);
  while (j.size < size) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), size - j.size));
    size_t put = 0;
    platform::DosError e = fs().write_at(j.handle, j.size, zeros.data(), n, &put);
    j.size += put;
    if (e == 0 && put != n) e = platform::dos::kAccessDenied;
    if (e) return e;
  }
  return 0;
}

}  // namespace

std::vector<uint8_t> encode_record(const JournalRecord& r) {
  size_t n = kJournalRecordHead + kJournalTrailer;
  for (const JournalWrite& w : r.writes) n += kJournalWriteHead + w.bytes.size();
  std::vector<uint8_t> out(n);
  uint8_t* p = out.data();
  std::memcpy(p, kJournalRecordMagic, 4);
  p[4] = r.op;
  put_u32(p + 5, r.record);
  put_u32(p + 9, r.stamp_before);
  put_u32(p + 13, static_cast<uint32_t>(r.writes.size()));
  p += kJournalRecordHead;
  for (const JournalWrite& w : r.writes) {
    p[0] = w.file;
    put_u64(p + 1, w.offset);
    put_u32(p + 9, static_cast<uint32_t>(w.bytes.size()));
    if (!w.bytes.empty()) std::memcpy(p + kJournalWriteHead, w.bytes.data(), w.bytes.size());
    p += kJournalWriteHead + w.bytes.size();
  }
  put_u64(p, r.generation);
  put_u32(p + 8, r.sequence);
  put_u32(p + 12, static_cast<uint32_t>(n));
  put_u64(p + 16, journal_checksum(out.data(), n - 8));
  return out;
}

bool decode_record(const uint8_t* p, size_t n, JournalRecord* out) {
  if (n < kJournalRecordHead + kJournalTrailer || std::memcmp(p, kJournalRecordMagic, 4) != 0) return false;
  JournalRecord r;
  r.op = p[4];
  r.record = get_u32(p + 5);
  r.stamp_before = get_u32(p + 9);
  const uint32_t count = get_u32(p + 13);
  size_t at = kJournalRecordHead;
  for (uint32_t i = 0; i < count; ++i) {
    if (n - at < kJournalWriteHead + kJournalTrailer) return false;
    JournalWrite w;
    w.file = p[at];
    w.offset = get_u64(p + at + 1);
    const uint32_t len = get_u32(p + at + 9);
    at += kJournalWriteHead;
    if (n - at < static_cast<uint64_t>(len) + kJournalTrailer) return false;
    w.bytes.assign(p + at, p + at + len);
    at += len;
    r.writes.push_back(std::move(w));
  }
  const uint8_t* t = p + at;
  const size_t total = at + kJournalTrailer;
  if (get_u32(t + 12) != total || get_u64(t + 16) != journal_checksum(p, total - 8)) return false;
  r.generation = get_u64(t);
  r.sequence = get_u32(t + 8);
  r.length = total;
  *out = std::move(r);
  return true;
}

bool has_journal(const FileControl& fc) { return fc.journal.handle >= 0; }

void open_journal(FileControl& fc) {
  JournalState& j = fc.journal;
  j = JournalState{};
  j.path = with_extension(fc.path, "JNL");
  if (fc.read_only()) return;
  platform::Handle h = -1;
  platform::DosError e = fs().open(j.path, platform::Access::kReadWrite, share_of(fc), &h);
  const bool made = e == platform::dos::kFileNotFound;
  if (made) e = fs().create(j.path, share_of(fc), &h);
  if (e != 0) return;
  j.handle = h;
  register_open(h, OpenKind::kOther, j.path);
  if (platform::DosError err = fs().size(h, &j.size)) raise_dos(j.path, err, h);
  if (!made) {
    journal_tail_finished(fc);
    return;
  }
  // A new journal's generation comes from the clock, so that records of an earlier
  // journal by the same name can never pass for its own.
  const Stamp now = stamp_of(rt().platform().clock->now());
  j.head = JournalHeader{};
  j.head.generation = (uint64_t{now.date} << 32) | now.time;
  put_header(fc);
  j.size = kJournalHeaderSize;
  if (platform::DosError err = make_room(fc, kRoom)) raise_dos(j.path, err, h);
  sync_journal(fc);
  const FolderLock folder(j.path.substr(0, j.path.rfind('/') + 1));  // the new name lasts
  if (folder.handle() >= 0) fs().sync(folder.handle());
}

void close_journal(FileControl& fc) {
  if (fc.journal.handle < 0) return;
  unregister_open(fc.journal.handle);
  fs().close(fc.journal.handle);
  fc.journal.handle = -1;
}

bool journal_tail_finished(FileControl& fc) {
  JournalState& j = fc.journal;
  uint8_t b[kJournalHeaderSize] = {};
  if (read_raw(j.path, j.handle, 0, b, sizeof b) < sizeof b || !JournalHeader::decode(b, &j.head)) {
    j.head = JournalHeader{};
    return false;  // a header cut short: made again by the recovery
  }
  return j.head.finished() && j.head.end >= kJournalHeaderSize;
}

std::vector<JournalRecord> read_journal(FileControl& fc, JournalHeader* header, bool* cut_short) {
  JournalState& j = fc.journal;
  std::vector<JournalRecord> out;
  if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
  std::vector<uint8_t> all(static_cast<size_t>(j.size));
  all.resize(read_raw(j.path, j.handle, 0, all.data(), all.size()));
  *header = JournalHeader{};
  if (all.size() < kJournalHeaderSize || !JournalHeader::decode(all.data(), header)) {
    *header = JournalHeader{};
    *cut_short = !all.empty();
    return out;
  }
  // Every whole record of the generation, also past what the header says: a power
  // cut may have kept a record and lost the header written with it.
  size_t at = kJournalHeaderSize;
  uint32_t expect = 1;
  while (at < all.size()) {
    JournalRecord r;
    if (!decode_record(all.data() + at, all.size() - at, &r) || r.generation != header->generation ||
        r.sequence != expect)
      break;
    r.at = at;
    at += r.length;
    ++expect;
    out.push_back(std::move(r));
  }
  const uint32_t last = out.empty() ? 0 : out.back().sequence;
  *cut_short = !header->finished() || last != header->sequence;
  return out;
}

void append_record(FileControl& fc, JournalRecord& r) {
  JournalState& j = fc.journal;
  r.generation = j.head.generation;
  r.sequence = j.head.sequence + 1;
  const std::vector<uint8_t> bytes = encode_record(r);
  r.at = j.head.end;
  r.length = bytes.size();
  size_t put = 0;
  platform::DosError e = fs().write_at(j.handle, r.at, bytes.data(), bytes.size(), &put);
  if (e == 0 && put != bytes.size()) e = platform::dos::kAccessDenied;
  if (r.at + bytes.size() > j.size) j.size = r.at + put;
  if (e == 0 && j.size < r.at + bytes.size() + kRoom / 4) e = make_room(fc, r.at + bytes.size() + kRoom);
  JournalHeader head = j.head;
  head.end = r.at + r.length;
  head.sequence = r.sequence;
  if (e == 0) {
    const auto b = head.encode();
    e = fs().write_at(j.handle, 0, b.data(), b.size(), &put);
    if (e == 0 && put != b.size()) e = platform::dos::kAccessDenied;
  }
  if (e == 0) e = fs().sync(j.handle);
  if (e != 0) {
    // What was written of the record is made no record, and the header put back.
    const platform::DosError ext = fs().extended_error();
    const uint8_t none[4] = {};
    fs().write_at(j.handle, r.at, none, sizeof none, &put);
    const auto b = j.head.encode();
    fs().write_at(j.handle, 0, b.data(), b.size(), &put);
    set_dos_error(e, ext);
    // A full disk is told of the data file the change was for.
    if (e == platform::dos::kDiskFull) raise_dos(fc.path, e, fc.handle);
    raise_dos(j.path, e, j.handle);
  }
  j.head = head;
}

bool journal_belongs(const std::vector<JournalRecord>& records, uint32_t stamp) {
  for (const JournalRecord& r : records) {
    if (r.stamp_before == stamp) return true;
    for (const JournalWrite& w : r.writes)
      if (w.file == 0 && w.offset == 0 && w.bytes.size() >= kHeaderSize &&
          DataHeader::decode(w.bytes.data()).stamp() == stamp)
        return true;
  }
  return records.empty();
}

void mark_applied(FileControl& fc, const JournalRecord& r) {
  fc.journal.head.applied = r.sequence;
  put_header(fc);
}

void cancel_record(FileControl& fc, const JournalRecord& r) {
  JournalState& j = fc.journal;
  const uint8_t none[4] = {};
  size_t put = 0;
  fs().write_at(j.handle, r.at, none, sizeof none, &put);
  j.head.end = r.at;
  j.head.sequence = r.sequence - 1;
  const auto b = j.head.encode();
  fs().write_at(j.handle, 0, b.data(), b.size(), &put);
  fs().sync(j.handle);
}

void reset_journal(FileControl& fc, JournalHeader header) {
  JournalState& j = fc.journal;
  ++header.generation;
  header.end = kJournalHeaderSize;
  header.sequence = header.applied = 0;
  if (j.size > kKeepAtMost) {
    // After a large transaction: the room beyond the usual is given back.
    if (platform::DosError e = fs().truncate(j.handle, kRoom)) raise_dos(j.path, e, j.handle);
    j.size = kRoom;
  }
  j.head = header;
  put_header(fc);
  if (j.size < kRoom) make_room(fc, kRoom);
  sync_journal(fc);
}

}  // namespace tagset::files
