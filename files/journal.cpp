#include "files/journal.h"

#include <algorithm>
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
constexpr uint64_t kViewAtMost = 64 * 1024 * 1024;  // mapped at most (the rest is read)
constexpr size_t kPeek = 4096;                      // read at once where a record may start
constexpr uint64_t kAsideAtMost = 64 * 1024 * 1024;  // of a journal that is no journal, kept aside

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
  const uint64_t want = std::min(j.size, kViewAtMost);
  if (j.view != nullptr && j.view_size == want) return;
  if (j.view != nullptr) fs().unmap_view(j.view, j.view_size);
  j.view = nullptr;
  j.view_size = 0;
  if (want > 0 && fs().is_local(j.handle)) {
    j.view = fs().map_view(j.handle, static_cast<size_t>(want));
    if (j.view != nullptr) j.view_size = want;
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
  if (length < kJournalRecordHead + kJournalTrailer || length > kJournalReadLimit) return false;
  if (length <= got) return decode_record(peek, length, r);
  // Never more than the file holds: another station may have made it longer since
  // this one last looked, never shorter while the generation stands.
  JournalState& j = fc.journal;
  if (at > j.size || length > j.size - at) {
    if (fs().size(j.handle, &j.size) != 0 || at > j.size || length > j.size - at) return false;
  }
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

bool decode_record(const uint8_t* p, size_t n, JournalRecord* out, bool verify) {
  if (n < kJournalRecordHead + kJournalTrailer || std::memcmp(p, kJournalRecordMagic, 4) != 0) return false;
  const uint32_t total = get_u32(p + 4);
  if (total < kJournalRecordHead + kJournalTrailer || total > n) return false;
  if (verify && get_u64(p + total - 9) != journal_checksum(p, total - 9)) return false;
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

namespace {

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A generation that records of any earlier journal by the same name never have: from
// the clock.
uint64_t fresh_generation() {
  const Stamp now = stamp_of(rt().platform().clock->now());
  return (uint64_t{now.date} << 32) | now.time;
}

// A station that opened the file read-only changes nothing and replays nothing; it
// says so when the journal holds a change that waits to be finished.
void look_read_only(FileControl& fc) {
  JournalState& j = fc.journal;
  platform::Handle h = -1;
  if (fs().open(j.path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return;
  j.handle = h;
  if (fs().size(h, &j.size) == 0) {
    const JournalScan scan = read_journal(fc);
    if (scan.cut_short && rt().ui.file_notice)
      rt().ui.file_notice(base_name(j.path) + ": A CHANGE WAITS THAT A READ-ONLY STATION CANNOT FINISH");
  }
  fs().close(h);
  j = JournalState{j.path};
}

}  // namespace

void open_journal(FileControl& fc) {
  JournalState& j = fc.journal;
  j = JournalState{};
  j.path = with_extension(fc.path, "JNL");
  // A journal that is no plain file could hold no change. A link, a FIFO or a device
  // is refused by the open itself (never followed, never waited on) and named so; a
  // folder is said to be one.
  const platform::FileKind kind = fs().kind(j.path);
  if (fc.read_only()) {
    if (kind == platform::FileKind::kRegular) look_read_only(fc);  // nothing to save, nothing to replay
    return;
  }
  if (kind == platform::FileKind::kFolder) raise_message(j.path, "THE JOURNAL IS A FOLDER, NOT A FILE");
  platform::Handle h = -1;
  platform::DosError e = fs().open(j.path, platform::Access::kReadWrite, share_of(fc), &h);
  const bool made = e == platform::dos::kFileNotFound;
  if (made) e = fs().create(j.path, share_of(fc), &h);
  if (e != 0) raise_dos(j.path, e, -1);
  j.handle = h;
  register_open(h, OpenKind::kOther, j.path);
  if (made) fs().match_owner(h, fc.path);  // whoever may change the data file may use its journal
  if (platform::DosError err = fs().size(h, &j.size)) raise_dos(j.path, err, h);
  if (made) {
    // A new journal's generation comes from the clock, so that records of an earlier
    // journal by the same name can never pass for its own.
    JournalHeader head;
    head.generation = fresh_generation() - 1;  // reset_journal moves it on by one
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
    // A checkpoint since this station last looked: the journal starts again, and may
    // have given back its room (the mapping is made again to its length).
    j.generation = head.generation;
    j.end = kJournalHeaderSize;
    j.sequence = 0;
    j.last_applied = true;
    if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
    map_journal(fc);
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

namespace {

// Reads the bytes [at, at + n) of the journal, which holds `size` bytes; false when
// they are not all there.
bool read_piece(FileControl& fc, uint64_t size, uint64_t at, size_t n, std::vector<uint8_t>* out) {
  if (at > size || n > size - at) return false;
  out->resize(n);
  return read_raw(fc.journal.path, fc.journal.handle, at, out->data(), n) == n;
}

enum class Lies : uint8_t {
  kNothing,  // no record starts there
  kOurs,     // a whole record of the generation, with the number looked for
  kStale,    // a whole record of another generation or number
  kBroken,   // the start of a record that is not whole or fails its checksum
};

// The record at `at` of a journal of `size` bytes. Of a broken one only the head is
// known (op, record, where it is); *length is the length it gives, when that fits the
// file (else 0).
Lies record_there(FileControl& fc, uint64_t size, uint64_t at, uint64_t generation, uint32_t sequence,
                   JournalRecord* r, uint64_t* length) {
  std::vector<uint8_t> head;
  *length = 0;
  if (!read_piece(fc, size, at, kJournalRecordHead, &head) || std::memcmp(head.data(), kJournalRecordMagic, 4) != 0)
    return Lies::kNothing;
  r->op = head[8];
  r->record = get_u32(&head[9]);
  r->stamp_before = get_u32(&head[13]);
  r->at = at;
  const uint32_t total = get_u32(&head[4]);
  if (total < kJournalRecordHead + kJournalTrailer || total > size - at) return Lies::kBroken;
  *length = total;
  std::vector<uint8_t> whole;
  if (!read_piece(fc, size, at, total, &whole)) return Lies::kBroken;
  if (!decode_record(whole.data(), whole.size(), r)) {
    // Its writes, as far as they can be made out, only tell which change stamps it
    // left behind (it may have reached the files before it was damaged).
    JournalRecord guess;
    if (decode_record(whole.data(), whole.size(), &guess, false)) *r = std::move(guess);
    r->at = at;
    return Lies::kBroken;
  }
  r->at = at;
  return r->generation == generation && r->sequence == sequence ? Lies::kOurs : Lies::kStale;
}

}  // namespace

JournalScan read_journal(FileControl& fc) {
  JournalState& j = fc.journal;
  JournalScan scan;
  if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
  const uint64_t size = j.size;
  std::vector<uint8_t> head;
  if (!read_piece(fc, size, 0, kJournalHeaderSize, &head) || !JournalHeader::decode(head.data(), &scan.header)) {
    scan.header = JournalHeader{};
    scan.header.generation = fresh_generation();
    // A file too short for a header, or of zeros (a journal whose making a crash cut
    // short) held nothing; anything else may have held changes.
    std::vector<uint8_t> some;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, kPeek));
    if (read_piece(fc, size, 0, n, &some) && std::any_of(some.begin(), some.end(), [](uint8_t c) { return c != 0; })) {
      scan.end = JournalEnd::kNoHeader;
      scan.extent = std::min(size, kAsideAtMost);
    }
    return scan;
  }
  uint64_t at = kJournalHeaderSize, read = 0;
  uint32_t sequence = 1;
  JournalRecord r;
  uint64_t length = 0;
  Lies found = Lies::kNothing;
  for (;; ++sequence) {
    found = record_there(fc, size, at, scan.header.generation, sequence, &r, &length);
    if (found != Lies::kOurs) break;
    if ((read += r.length) > table().journal_read_limit) {
      scan.end = JournalEnd::kTooLarge;
      break;
    }
    at += r.length;
    scan.records.push_back(std::move(r));
    r = JournalRecord{};
  }
  scan.end_at = scan.extent = at;
  scan.cut_short = !scan.records.empty() && !scan.records.back().applied;
  if (found != Lies::kBroken) return scan;
  // Whole records of the generation after a broken one: it was committed, and damaged
  // since. Without any, it is the last change, whose write a crash cut short.
  scan.lost.push_back(r);
  scan.extent = at + std::max<uint64_t>(length, kJournalRecordHead);
  for (uint64_t next = at + length; length != 0; next += length) {
    JournalRecord after;
    if (record_there(fc, size, next, scan.header.generation, ++sequence, &after, &length) != Lies::kOurs ||
        (read += length) > table().journal_read_limit)
      break;
    scan.lost.push_back(after);
    scan.extent = next + length;
  }
  scan.end = scan.lost.size() > 1 ? JournalEnd::kDamaged : JournalEnd::kTorn;
  return scan;
}

std::string set_aside_journal(FileControl& fc, uint64_t extent) {
  JournalState& j = fc.journal;
  std::string name;
  for (int n = 1; n <= 99 && name.empty(); ++n)
    if (fs().kind(j.path + "." + std::to_string(n)) == platform::FileKind::kMissing) name = j.path + "." + std::to_string(n);
  if (name.empty()) raise_message(j.path, "THE JOURNAL CANNOT BE SET ASIDE: .1 TO .99 ARE TAKEN");
  platform::Handle h = -1;
  if (platform::DosError e = fs().create(name, platform::Share::kDenyWrite, &h)) raise_dos(name, e, -1);
  fs().match_owner(h, fc.path);
  std::vector<uint8_t> piece;
  platform::DosError e = 0;
  for (uint64_t at = 0; at < extent && e == 0; at += piece.size()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kRoom, extent - at));
    piece.resize(n);
    const size_t got = read_raw(j.path, j.handle, at, piece.data(), n);
    if (got == 0) break;
    piece.resize(got);
    size_t put = 0;
    e = fs().write_at(h, at, piece.data(), got, &put);
    if (e == 0 && put != got) e = platform::dos::kAccessDenied;
  }
  if (e == 0) e = fs().sync(h);
  const platform::DosError ext = fs().extended_error();
  fs().close(h);
  if (e != 0) {
    fs().remove(name);
    set_dos_error(e, ext);
    raise_dos(name, e, -1);
  }
  const FolderLock folder(j.path.substr(0, j.path.rfind('/') + 1));  // the new name lasts
  if (folder.handle() >= 0) fs().sync(folder.handle());
  return base_name(name);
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

bool journal_leaves(const std::vector<JournalRecord>& records, uint32_t stamp) {
  for (const JournalRecord& r : records)
    for (const JournalWrite& w : r.writes)
      if (w.file == 0 && w.offset == 0 && w.bytes.size() >= kHeaderSize &&
          DataHeader::decode(w.bytes.data()).stamp() == stamp)
        return true;
  return false;
}

bool journal_belongs(const JournalScan& scan, uint32_t stamp) {
  for (const auto* list : {&scan.records, &scan.lost}) {
    if (journal_leaves(*list, stamp)) return true;
    for (const JournalRecord& r : *list)
      if (r.stamp_before == stamp) return true;
  }
  return scan.records.empty();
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

std::array<uint32_t, kJournalKeyChecks> key_checks(FileControl& fc) {
  std::array<uint32_t, kJournalKeyChecks> out{};
  for (KeyControl& k : fc.keys) {
    if (k.is_index() || k.number < 1 || k.number > kJournalKeyChecks) continue;
    uint32_t& check = out[k.number - 1];
    if (k.foreign) {
      check = kKeyMustBeRebuilt;  // until BUILD makes it anew
      continue;
    }
    // Through the station's own handle, or (a file opened without its keys) by name.
    platform::Handle h = k.handle;
    if (h < 0 && fs().open(key_file_name(fc.path, k), platform::Access::kRead, platform::Share::kDenyNone, &h) != 0)
      continue;  // none: it must be rebuilt anyway
    uint8_t b[kKeyHeaderSize];
    size_t got = 0;
    if (fs().read_at(h, 0, b, sizeof b, &got) == 0 && got == sizeof b) check = key_header_check(b, sizeof b);
    if (h != k.handle) fs().close(h);
  }
  return out;
}

void note_key_build(FileControl& fc, uint8_t number, const uint8_t* header) {
  if (!has_journal(fc) || number < 1 || number > kJournalKeyChecks) return;
  JournalHeader h = read_journal_header(fc);
  h.key_builds[number - 1] = key_header_check(header, kKeyHeaderSize);
  const auto b = h.encode();
  write_journal(fc, 0, b.data(), b.size());
  sync_journal(fc);
}

void reset_journal(FileControl& fc, JournalHeader header) {
  JournalState& j = fc.journal;
  ++header.generation;
  header.identity = fs().identity(fc.handle);
  header.key_checks = key_checks(fc);
  header.key_builds = {};
  if (platform::DosError e = fs().size(j.handle, &j.size)) raise_dos(j.path, e, j.handle);
  if (j.size > kKeepAtMost) {
    // After a large transaction (or a journal grown by hand), the room beyond the usual
    // is given back. Another station that has it mapped finds the generation moved
    // before it reads anything else, and maps it again to its new length.
    if (j.view != nullptr) fs().unmap_view(j.view, j.view_size);
    j.view = nullptr;
    j.view_size = 0;
    if (platform::DosError e = fs().truncate(j.handle, kRoom)) raise_dos(j.path, e, j.handle);
    j.size = kRoom;
  }
  // Where the records ended, the start of one that a crash cut short may stand: it is
  // made no record, so that it is never taken for the cut-short tail of a later
  // generation.
  if (j.end >= kJournalHeaderSize && j.end + 4 <= j.size) {
    const uint8_t none[4] = {};
    write_journal(fc, j.end, none, sizeof none);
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
