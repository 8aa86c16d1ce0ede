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
constexpr uint64_t kKeepAtMost = 32 * 1024 * 1024;  // a checkpoint cuts a journal longer than this
constexpr size_t kPeek = 4096;                      // read at once where a record may start

platform::Share share_of(const FileControl& fc) {
  return fc.shared() ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
}

void sync_journal(FileControl& fc) {
  if (platform::DosError e = fs().sync(fc.journal.handle)) raise_dos(fc.journal.path, e, fc.journal.handle);
}

// On a local disk the journal is looked at through a mapping: following its end,
// before every change and whenever another station moved the file on, then costs no
// read.
void map_journal(FileControl& fc) {
  JournalState& j = fc.journal;
  if (j.view != nullptr && j.view_size == j.size) return;
  if (j.view != nullptr) fs().unmap_view(j.view, j.view_size);
  j.view = nullptr;
  j.view_size = 0;
  if (j.size > 0 && fs().is_local(j.handle)) {
    j.view = fs().map_view(j.handle, j.size);
    if (j.view != nullptr) j.view_size = j.size;
  }
}

// n bytes of the journal at `at` (fewer at its end), from the mapping when it has them.
size_t read_journal_bytes(FileControl& fc, uint64_t at, uint8_t* buf, size_t n) {
  JournalState& j = fc.journal;
  if (j.view != nullptr && at + n <= j.view_size) {
    std::memcpy(buf, j.view + at, n);
    return n;
  }
  return read_raw(j.path, j.handle, at, buf, n);
}

// The whole record at `at`, or false.
bool record_at(FileControl& fc, uint64_t at, JournalRecord* r) {
  uint8_t peek[kPeek];
  const size_t got = read_journal_bytes(fc, at, peek, sizeof peek);
  if (got < kJournalRecordHead || std::memcmp(peek, kJournalRecordMagic, 4) != 0) return false;
  const uint32_t length = get_u32(peek + 4);
  if (length < kJournalRecordHead + kJournalTrailer || length > (1u << 30)) return false;
  if (length <= got) return decode_record(peek, length, r);
  std::vector<uint8_t> whole(length);
  if (read_journal_bytes(fc, at, whole.data(), length) < length) return false;
  return decode_record(whole.data(), length, r);
}

// Not through write_raw: the journal is no file the station keeps blocks of, so its
// writes leave what is kept standing.
void write_journal(FileControl& fc, uint64_t at, const void* bytes, size_t n) {
  size_t put = 0;
  platform::DosError e = fs().write_at(fc.journal.handle, at, bytes, n, &put);
  if (e == 0 && put != n) e = platform::dos::kAccessDenied;
  if (e) raise_dos(fc.journal.path, e, fc.journal.handle);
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
  put_u32(p + 4, static_cast<uint32_t>(n));
  p[8] = r.op;
  put_u32(p + 9, r.record);
  put_u32(p + 13, r.stamp_before);
  put_u32(p + 17, static_cast<uint32_t>(r.writes.size()));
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
  put_u64(p + 12, journal_checksum(out.data(), n - 9));
  p[20] = 0;
  return out;
}

bool decode_record(const uint8_t* p, size_t n, JournalRecord* out) {
  if (n < kJournalRecordHead + kJournalTrailer || std::memcmp(p, kJournalRecordMagic, 4) != 0) return false;
  const uint32_t total = get_u32(p + 4);
  if (total < kJournalRecordHead + kJournalTrailer || total > n) return false;
  if (get_u64(p + total - 9) != journal_checksum(p, total - 9)) return false;
  JournalRecord r;
  r.op = p[8];
  r.record = get_u32(p + 9);
  r.stamp_before = get_u32(p + 13);
  const uint32_t count = get_u32(p + 17);
  size_t at = kJournalRecordHead;
  const size_t writes_end = total - kJournalTrailer;
  for (uint32_t i = 0; i < count; ++i) {
    if (writes_end - at < kJournalWriteHead) return false;
    JournalWrite w;
    w.file = p[at];
    w.offset = get_u64(p + at + 1);
    const uint32_t len = get_u32(p + at + 9);
    at += kJournalWriteHead;
    if (writes_end - at < len) return false;
    w.bytes.assign(p + at, p + at + len);
    at += len;
    r.writes.push_back(std::move(w));
  }
  if (at != writes_end) return false;
  r.generation = get_u64(p + writes_end);
  r.sequence = get_u32(p + writes_end + 8);
  r.applied = p[total - 1] == 1;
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
  if (e != 0 && platform::dos::is_refused_name(fs().extended_error())) raise_dos(j.path, e, -1);
  if (e != 0) return;
  j.handle = h;
  register_open(h, OpenKind::kOther, j.path);
  if (platform::DosError err = fs().size(h, &j.size)) raise_dos(j.path, err, h);
  if (made) {
    // A new journal's generation comes from the clock, so that records of an earlier
    // journal by the same name can never pass for its own.
    const Stamp now = stamp_of(rt().platform().clock->now());
    JournalHeader head;
    head.generation = ((uint64_t{now.date} << 32) | now.time) - 1;  // reset_journal moves it on by one
    reset_journal(fc, head);
    const FolderLock folder(j.path.substr(0, j.path.rfind('/') + 1));  // the new name lasts
    if (folder.handle() >= 0) fs().sync(folder.handle());
  }
  map_journal(fc);
  journal_tail_finished(fc);
}

void close_journal(FileControl& fc) {
  JournalState& j = fc.journal;
  if (j.handle < 0) return;
  if (j.view != nullptr) fs().unmap_view(j.view, j.view_size);
  j.view = nullptr;
  j.view_size = 0;
  unregister_open(j.handle);
  fs().close(j.handle);
  j.handle = -1;
}

JournalHeader read_journal_header(FileControl& fc) {
  JournalHeader h;
  uint8_t b[kJournalHeaderSize] = {};
  if (read_journal_bytes(fc, 0, b, sizeof b) == sizeof b) JournalHeader::decode(b, &h);
  return h;
}

bool journal_tail_finished(FileControl& fc, const std::function<void(const JournalRecord&)>& seen) {
  JournalState& j = fc.journal;
  uint8_t b[kJournalHeaderSize] = {};
  JournalHeader head;
  if (read_journal_bytes(fc, 0, b, sizeof b) < sizeof b || !JournalHeader::decode(b, &head)) return false;
  if (head.generation != j.generation || j.end < kJournalHeaderSize) {
    // A checkpoint since this station last looked: the journal starts again.
    j.generation = head.generation;
    j.end = kJournalHeaderSize;
    j.sequence = 0;
    j.last_applied = true;
  }
  // Records other stations appended since (past the mapping, if they made more room,
  // they are read).
  for (JournalRecord r; record_at(fc, j.end, &r) && r.generation == j.generation && r.sequence == j.sequence + 1;) {
    j.end += r.length;
    j.sequence = r.sequence;
    j.last_applied = r.applied;
    if (seen) seen(r);
  }
  return j.last_applied;
}

std::vector<JournalRecord> read_journal(FileControl& fc, JournalHeader* header, bool* cut_short) {
  JournalState& j = fc.journal;
  std::vector<JournalRecord> out;
  if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
  std::vector<uint8_t> all(static_cast<size_t>(j.size));
  all.resize(read_raw(j.path, j.handle, 0, all.data(), all.size()));
  *header = JournalHeader{};
  *cut_short = false;
  if (all.size() < kJournalHeaderSize || !JournalHeader::decode(all.data(), header)) {
    *header = JournalHeader{};
    *cut_short = !all.empty();
    return out;
  }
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
  *cut_short = !out.empty() && !out.back().applied;
  return out;
}

void append_record(FileControl& fc, JournalRecord& r) {
  JournalState& j = fc.journal;
  r.generation = j.generation;
  r.sequence = j.sequence + 1;
  const std::vector<uint8_t> bytes = encode_record(r);
  r.at = j.end;
  r.length = bytes.size();
  size_t put = 0;
  platform::DosError e = fs().write_at(j.handle, r.at, bytes.data(), bytes.size(), &put);
  if (e == 0 && put != bytes.size()) e = platform::dos::kAccessDenied;
  // Room for the next records. The length this station knows can only be short of
  // the file's (a shared journal only grows), so it is asked for only when that is
  // short too, and room is only ever made beyond the length as it is now (another
  // station may have made some meanwhile). Asking for a file's length also makes its
  // next write stamp the inode with a fine-grained time, which the sync must then
  // write as well: a second write to the disk in every commit.
  const uint64_t want = r.at + bytes.size() + kRoom / 4;
  if (e == 0 && j.size < want) e = fs().size(j.handle, &j.size);
  if (e == 0 && j.size < want) e = make_room(fc, r.at + bytes.size() + kRoom);
  if (e == 0) e = fs().sync(j.handle);
  if (e != 0) {
    // What was written of the record is made no record.
    const platform::DosError ext = fs().extended_error();
    const uint8_t none[4] = {};
    fs().write_at(j.handle, r.at, none, sizeof none, &put);
    set_dos_error(e, ext);
    // A full disk is told of the data file the change was for.
    if (e == platform::dos::kDiskFull) raise_dos(fc.path, e, fc.handle);
    raise_dos(j.path, e, j.handle);
  }
  j.end = r.at + r.length;
  j.sequence = r.sequence;
  j.last_applied = false;
  map_journal(fc);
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
  const uint8_t one = 1;
  write_journal(fc, r.at + r.length - 1, &one, 1);
  if (r.sequence == fc.journal.sequence) fc.journal.last_applied = true;
}

void cancel_record(FileControl& fc, const JournalRecord& r) {
  JournalState& j = fc.journal;
  const uint8_t none[4] = {};
  size_t put = 0;
  fs().write_at(j.handle, r.at, none, sizeof none, &put);
  fs().sync(j.handle);
  j.end = r.at;
  j.sequence = r.sequence - 1;
  j.last_applied = true;
}

void reset_journal(FileControl& fc, JournalHeader header) {
  JournalState& j = fc.journal;
  ++header.generation;
  if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
  if (j.size > kKeepAtMost && !fc.shared()) {
    // After a large transaction, the room beyond the usual is given back, by a station
    // that has the file alone (another might have the journal mapped).
    if (platform::DosError e = fs().truncate(j.handle, kRoom)) raise_dos(j.path, e, j.handle);
    j.size = kRoom;
  }
  const auto b = header.encode();
  write_journal(fc, 0, b.data(), b.size());
  if (j.size < kJournalHeaderSize) j.size = kJournalHeaderSize;
  if (j.size < kRoom) make_room(fc, kRoom);
  sync_journal(fc);
  j.generation = header.generation;
  j.end = kJournalHeaderSize;
  j.sequence = 0;
  j.last_applied = true;
  map_journal(fc);
}

}  // namespace tagset::files
