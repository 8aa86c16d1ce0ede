// The data file half of the checker, and `tagdata check`.
//
// Data file header (85 bytes), the fields the checker reads:
//   +0  "D3"              +13 u16 field count     +25 u32 last live record
//   +2  u16 attributes    +15 u16 picture count   +29 u32 first live record
//   +4  u8  key count     +17 u16 array count     +33 u32 free chain head
//   +5  u32 record slots  +19 u16 record length   +71 u32 transaction mark
//   +9  u32 deleted count +21 u32 data offset
// Then field descriptors (27 bytes), per key a 19-byte descriptor (+0 components,
// +1 name 16, +17 flags, +18 length) and 6-byte components (+0 type, +1 u16 field,
// +3 u16 offset, +5 length), pictures (u16 n+1, n bytes, 0), arrays (6 + 4 x d).
// Records: +0 status (0x10 deleted, 0x40 held), +1 u32 link (next deleted), data.
#include "tools/tagdata/check.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "core/errors.h"
#include "format/blanks.h"
#include "platform/bytes.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/signals.h"
#include "tools/tagdata/commands.h"
#include "tools/tagdata/file_windows.h"

namespace tagset::tagdata {

namespace {

constexpr size_t kHeader = 85;
constexpr size_t kFieldDesc = 27;
constexpr size_t kKeyDesc = 19;
constexpr size_t kCompDesc = 6;
constexpr uint8_t kDeleted = 0x10;
constexpr uint8_t kHeld = 0x40;
// The windows the checker reads a file in, at the largest; the descriptors it reads
// whole (fields, keys, pictures and arrays of a file fit many times over).
constexpr size_t kLargestWindow = size_t{1} << 20;
constexpr size_t kLargestDescriptors = size_t{4} << 20;
// Records and entries between two looks at a stop asked for (Ctrl-C, SIGTERM).
constexpr uint32_t kPollEvery = 4096;

uint32_t g_lock_wait = kDefaultLockWait;

std::string num(uint64_t v) { return std::to_string(v); }

// Why a name in the folder was not opened (FileSystem refuses them).
std::string refused_name(platform::DosError extended) {
  return extended == platform::dos::kLinkRefused ? "is a link, which is never followed: not read"
                                                 : "is not a plain file: not read";
}

// What stands in the way of reading a name that is no plain file ("" for a file).
std::string not_a_file(platform::FileSystem& fs, const std::string& path) {
  switch (fs.kind(path)) {
    case platform::FileKind::kMissing: return "is not there";
    case platform::FileKind::kFolder: return "is a folder, not a file";
    case platform::FileKind::kLink: return "is a link, which is never followed";
    case platform::FileKind::kOther: return "is not a plain file";
    case platform::FileKind::kRegular: break;
  }
  return "";
}

// The length of the file as it is (before the journal is laid over it); false when
// it does not open.
bool file_length(platform::FileSystem& fs, const std::string& path, uint64_t* size) {
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return false;
  const bool ok = fs.size(h, size) == 0;
  fs.close(h);
  return ok;
}

// Whether this user may open the file for writing (nothing is written).
bool opens_for_writing(platform::FileSystem& fs, const std::string& path) {
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kReadWrite, platform::Share::kDenyNone, &h) != 0) return false;
  fs.close(h);
  return true;
}

// A stop asked for by a signal: the check ends at once (check_command says so).
bool should_stop() { return platform::break_flag().load() || platform::termination_request().load() != 0; }

// A 64-bit digest of a key value: what the checker keeps of each live record's value
// instead of the value itself, so that a million records take 8 MB a key.
uint64_t digest(const std::string& v) { return std::hash<std::string>{}(v); }

// The first n bytes of the file (fewer when it is shorter); false when it cannot be read.
bool read_prefix(platform::FileSystem& fs, const std::string& path, size_t n, std::vector<uint8_t>* out) {
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return false;
  out->assign(n, 0);
  size_t got = 0;
  const bool ok = fs.read_at(h, 0, out->data(), n, &got) == 0;
  out->resize(got);
  fs.close(h);
  return ok;
}

// The whole file through `fs`; false when it cannot be opened or read.
bool read_file(platform::FileSystem& fs, const std::string& path, std::vector<uint8_t>* out) {
  platform::Handle h = -1;
  if (fs.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return false;
  uint64_t size = 0;
  bool ok = fs.size(h, &size) == 0;
  out->assign(ok ? size : 0, 0);
  size_t got = 0;
  ok = ok && fs.read_at(h, 0, out->data(), out->size(), &got) == 0 && got == out->size();
  fs.close(h);
  return ok;
}

// The journal through `fs`, read a record at a time by the checker (never whole: a
// journal may be made very long, or sparse).
class JournalFile {
 public:
  JournalFile(platform::FileSystem& fs, const std::string& path) : fs_(fs) {
    if (fs_.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h_) != 0 || fs_.size(h_, &size_) != 0) {
      if (h_ >= 0) fs_.close(h_);
      h_ = -1;
    }
  }
  ~JournalFile() {
    if (h_ >= 0) fs_.close(h_);
  }
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;
  bool open() const { return h_ >= 0; }
  JournalView view() {
    return read_journal_view(size_, [this](uint64_t at, uint8_t* buf, size_t n) {
      size_t got = 0;
      return fs_.read_at(h_, at, buf, n, &got) == 0 ? got : 0;
    });
  }

 private:
  platform::FileSystem& fs_;
  platform::Handle h_ = -1;
  uint64_t size_ = 0;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The collating table of OPTIONS.CTL, looked for where the stations look: beside
// the files, then along PATH.
std::string load_collation(const std::string& folder) {
  std::vector<std::string> places{folder + "/OPTIONS.CTL"};
  if (const char* path = std::getenv("PATH")) {
    std::string p = path;
    size_t at = 0;
    while (at <= p.size()) {
      const size_t end = std::min(p.find(':', at), p.size());
      if (end > at) places.push_back(p.substr(at, end - at) + "/OPTIONS.CTL");
      at = end + 1;
    }
  }
  platform::PosixFileSystem posix;
  for (const std::string& place : places) {
    std::vector<uint8_t> raw;
    if (!read_file(posix, place, &raw)) continue;  // (a FIFO is refused, never waited on)
    if (raw.size() >= 4 + 256 && raw[0] == 0x86 && raw[1] == 0xA7 && raw[2] == 0 && raw[3] == 0)
      return std::string(reinterpret_cast<const char*>(raw.data() + 4), 256);
    return "";
  }
  return "";
}

// The data file's header lock (byte 0), taken shared while the checker reads the
// file and its key files, so that no station's change is seen half done. A lock that
// another process holds is waited for up to the tool's --wait; the checker then
// reads on without it and says so.
class HeaderLock {
 public:
  HeaderLock(platform::FileSystem& fs, const std::string& path) : fs_(fs) {
    if (fs_.open(path, platform::Access::kRead, platform::Share::kDenyNone, &h_) != 0) {
      h_ = -1;
      why_ = "read without its header lock (the file would not open for it); a change made meanwhile may show as "
             "a finding";
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(g_lock_wait);
    for (uint32_t pause = 1;; pause = std::min(pause * 2, 4u)) {
      const platform::DosError e = fs_.lock_shared(h_, 0, 1);
      if (e == 0) {
        locked_ = true;
        return;
      }
      if (e != platform::dos::kAccessDenied || fs_.extended_error() != platform::dos::kLockViolation) break;
      if (std::chrono::steady_clock::now() >= until || should_stop()) {
        why_ = "its header lock (byte 0) was held by another process for " + std::to_string(g_lock_wait) +
               (g_lock_wait == 1 ? " second" : " seconds") +
               "; read without it, so a change made meanwhile may show as a finding";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    why_ = "read without its header lock; a change made meanwhile may show as a finding";
  }
  ~HeaderLock() {
    if (locked_) fs_.unlock(h_, 0, 1);
    if (h_ >= 0) fs_.close(h_);
  }
  HeaderLock(const HeaderLock&) = delete;
  HeaderLock& operator=(const HeaderLock&) = delete;
  bool locked() const { return locked_; }
  const std::string& why() const { return why_; }
  uint64_t identity() const { return h_ >= 0 ? fs_.identity(h_) : 0; }

 private:
  platform::FileSystem& fs_;
  platform::Handle h_ = -1;
  bool locked_ = false;
  std::string why_;
};

}  // namespace

void check_data_file(const std::string& folder, const std::string& name, const std::string& collation,
                     CheckResult* result, platform::FileSystem* files) {
  auto find = [&](const std::string& what) { result->findings.push_back(name + ": " + what); };
  platform::PosixFileSystem posix;
  platform::FileSystem& fs = files ? *files : posix;
  const std::string path = folder + "/" + name;
  const HeaderLock lock(fs, path);
  if (!lock.locked()) result->notes.push_back(name + ": " + lock.why());
  if (const std::string why = not_a_file(fs, path); !why.empty()) {
    find(why == "is not there" ? why : why + ": not read");
    return;
  }
  std::vector<uint8_t> raw_header;
  uint64_t data_size = 0;
  if (!read_prefix(fs, path, kHeader, &raw_header) || !file_length(fs, path, &data_size)) {
    find(platform::dos::is_refused_name(fs.extended_error()) ? refused_name(fs.extended_error()) : "cannot be read");
    return;
  }
  // The key files' lengths as they are (before the journal is laid over them), by
  // number (0: not read).
  const unsigned key_files = raw_header.size() >= kHeader ? raw_header[4] : 0;
  std::vector<uint64_t> key_sizes(key_files + 1, 0);
  std::vector<bool> key_read(key_files + 1, false);
  for (unsigned k = 1; k <= key_files; ++k) {
    const std::string key_path = folder + "/" + key_file_name(name, static_cast<int>(k), false);
    key_read[k] = not_a_file(fs, key_path).empty() && file_length(fs, key_path, &key_sizes[k]);
  }

  // A change that a crash cut short is finished by the next station to open the
  // file; the files are checked as they will be then.
  const std::string journal_name = name.substr(0, name.rfind('.')) + ".JNL";
  const std::string journal_path = folder + "/" + journal_name;
  JournalView pending;
  if (const std::string why = not_a_file(fs, journal_path); why == "is not there") {
  } else if (!why.empty()) {
    find(journal_name + " " + why + ": no station can open " + name + " until it is taken away");
  } else if (JournalFile jf(fs, journal_path); !jf.open()) {
    find(journal_name + " cannot be read: no station can open " + name + " until it can");
  } else {
    pending = jf.view();
    platform::Handle h = -1;
    if (opens_for_writing(fs, path)) {
      // A station that may change the data file must be able to change its journal.
      if (const platform::DosError e =
              fs.open(journal_path, platform::Access::kReadWrite, platform::Share::kDenyNone, &h))
        find(journal_name + " cannot be written (" + lower(error_text(error_for_dos(e))) +
             "): stations of this user stop at the open of " + name + " (see who owns it and its mode)");
      else
        fs.close(h);
    }
  }
  const std::vector<uint8_t>& before = raw_header;  // the data file's header as it is
  if (!pending.records.empty() && before.size() >= kHeader) {
    const uint32_t stamp = (get_u32(before.data() + 75) & 0xFFFFFF) | ((before[79] & 0xFFu) << 24);
    const uint64_t identity = lock.identity();
    const bool other_file = pending.identity != 0 && identity != 0 && pending.identity != identity;
    if (other_file || std::find(pending.stamps.begin(), pending.stamps.end(), stamp) == pending.stamps.end()) {
      result->notes.push_back(name + ": " + journal_name + " holds changes of another " + name +
                              (other_file ? " (of a copy of this folder's files, or an earlier file of that name)"
                                          : " (an earlier file of that name)") +
                              "; the next station to open the file copies them aside and replays none of them");
      pending.records.clear();
      pending.cut_short = pending.rebuild_cut_short = false;
    }
  }
  if ((!pending.records.empty() || !pending.lost.empty()) && before.size() >= kHeader) {
    // Every write within its file (or the data file's record slots), plus a record or a
    // node; a file the data file does not have is outside.
    const uint16_t rl = get_u16(before.data() + 19);
    std::vector<uint64_t> extents(key_files + 1, uint64_t{1} << 62), steps(key_files + 1, 512);
    extents[0] = std::max<uint64_t>(data_size, get_u32(before.data() + 21) + uint64_t{get_u32(before.data() + 5)} * rl);
    steps[0] = std::max<uint16_t>(rl, 1);
    for (unsigned k = 1; k <= key_files; ++k)
      if (key_read[k]) extents[k] = key_sizes[k];
    const OutsideWrite out = first_outside_write(pending, extents, steps);
    if (out.record < pending.records.size()) {
      pending.lost.insert(pending.lost.begin(), pending.records.begin() + static_cast<ptrdiff_t>(out.record),
                          pending.records.end());
      const std::string target = out.file == 0 ? name : key_file_name(name, out.file, false);
      find(journal_name + ": change " + std::to_string(out.record + 1) + " (" +
           change_text(pending.records[out.record].op, pending.records[out.record].record) + ") writes outside " +
           target + " (at offset " + num(out.offset) +
           "): it is damaged or not the program's; neither it nor any change after it is replayed, and the next "
           "station to open the file copies the journal aside");
      pending.records.resize(out.record);
      pending.cut_short = !pending.records.empty();  // (as far as the checker can tell, the rest waits)
      pending.rebuild_cut_short = false;
    }
    // Changes that cannot be replayed but reached the data file: the records before
    // them would only undo them, and nothing is replayed (as a station does).
    const uint32_t stamp = (get_u32(before.data() + 75) & 0xFFFFFF) | ((before[79] & 0xFFu) << 24);
    if (!pending.lost.empty() && journal_leaves(pending.lost, stamp) && !journal_leaves(pending.records, stamp) &&
        (pending.records.empty() || pending.records.front().stamp_before != stamp)) {
      pending.lost_reached_files = true;
      pending.records.clear();
      pending.cut_short = pending.rebuild_cut_short = false;
    }
  }
  for (const std::string& note : journal_notes(pending, name, journal_name)) result->notes.push_back(note);
  for (const std::string& f : journal_findings(pending, name, journal_name)) result->findings.push_back(f);
  for (int n = 1; n <= 99; ++n) {
    const std::string aside = journal_name + "." + std::to_string(n);
    if (fs.kind(folder + "/" + aside) == platform::FileKind::kRegular)
      result->notes.push_back(name + ": " + aside + " is a journal that a station copied aside without replaying "
                                                    "it (see the README); remove it once nothing in it is missed");
  }
  // The file is read a window at a time (as the journal will leave it): the checker
  // keeps a few numbers a record, not the records.
  FileWindows data(fs, path, pending, 0, kLargestWindow);
  if (!data.opened()) {
    find("cannot be read");
    return;
  }
  const uint64_t file_size = data.size();
  const std::vector<uint8_t> raw = [&] {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(file_size, kLargestDescriptors));
    const uint8_t* p = data.at(0, n);
    return std::vector<uint8_t>(p, p + n);
  }();
  if (raw.size() < kHeader || raw[0] != 'D' || raw[1] != '3') {
    find("not a data file (no 85-byte header starting with D3)");
    return;
  }
  const uint8_t* h = raw.data();
  const uint16_t attributes = get_u16(h + 2);
  const uint8_t key_count = h[4];
  const uint32_t slots = get_u32(h + 5), deleted_count = get_u32(h + 9);
  const uint16_t fields = get_u16(h + 13), pictures = get_u16(h + 15), arrays = get_u16(h + 17);
  const uint16_t rl = get_u16(h + 19);
  const uint32_t data_offset = get_u32(h + 21), last_live = get_u32(h + 25), first_live = get_u32(h + 29);
  const uint32_t free_head = get_u32(h + 33);
  if (attributes & 0x06) {
    result->notes.push_back(name + ": enciphered; its records and keys are not checked");
    return;
  }
  if (get_u16(h + 83) != 0) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", get_u16(h + 83));
    find(std::string("header checksum ") + hex + ", should be 0 (the header is damaged; tagdata rebuild puts it right)");
  }
  if (attributes & 0x01) result->notes.push_back(name + ": marked as locked by one station");
  if (get_u32(h + 71) != 0) result->notes.push_back(name + ": a transaction is marked as under way");

  // The descriptor area: fields, keys with their components, pictures, arrays.
  size_t at = kHeader + static_cast<size_t>(fields) * kFieldDesc;
  std::vector<KeyLayout> keys;
  bool cut = at > raw.size();
  for (unsigned k = 0; !cut && k < key_count; ++k) {
    if (at + kKeyDesc > raw.size()) {
      cut = true;
      break;
    }
    const uint8_t* d = raw.data() + at;
    KeyLayout key;
    key.name = trim_trailing_blanks(std::string_view(reinterpret_cast<const char*>(d + 1), 16));
    key.flags = d[17];
    key.length = d[18];
    at += kKeyDesc;
    for (unsigned c = 0; c < d[0]; ++c, at += kCompDesc) {
      if (at + kCompDesc > raw.size()) {
        cut = true;
        break;
      }
      const uint8_t* cd = raw.data() + at;
      key.components.push_back({cd[0], get_u16(cd + 1), get_u16(cd + 3), cd[5]});
    }
    keys.push_back(std::move(key));
  }
  for (unsigned p = 0; !cut && p < pictures; ++p) {
    if (at + 2 > raw.size())
      cut = true;
    else
      at += 2 + get_u16(raw.data() + at) - 1 + 1;
  }
  for (unsigned a = 0; !cut && a < arrays; ++a) {
    if (at + 6 > raw.size())
      cut = true;
    else
      at += 6 + 4u * get_u16(raw.data() + at + 2);
  }
  if (cut || at > raw.size()) {
    find("the descriptors are cut short");
    return;
  }
  if (data_offset != at) find("data offset " + num(data_offset) + ", the descriptors end at " + num(at));
  if (rl <= 5) {
    find("record length " + num(rl));
    return;
  }

  // The records: what is live, what is deleted, how far the file reaches.
  const uint64_t area = file_size > data_offset ? file_size - data_offset : 0;
  uint32_t present = slots;
  if (area < static_cast<uint64_t>(slots) * rl) {
    present = static_cast<uint32_t>(area / rl);
    find("record slots " + num(slots) + " but the file holds only " + num(present) + " whole records");
    result->cut_short = true;
  } else if (area > static_cast<uint64_t>(slots) * rl) {
    find(num(area - static_cast<uint64_t>(slots) * rl) + " bytes after the last record slot");
  }
  // Record n's prefix and data, valid until the next record is asked for.
  auto record = [&](uint32_t n) { return data.at(data_offset + uint64_t{n - 1} * rl, rl); };
  std::vector<uint32_t> live, deleted, links;  // links: each deleted record's next
  for (uint32_t n = 1; n <= present; ++n) {
    if (n % kPollEvery == 0 && should_stop()) return;
    const uint8_t* r = record(n);
    const uint8_t status = r[0];
    if (status & kDeleted) {
      deleted.push_back(n);
      links.push_back(get_u32(r + 1));
    } else {
      live.push_back(n);
      if (status & kHeld) result->notes.push_back(name + ": record " + num(n) + " is marked as held by a station");
    }
  }
  if (data.failed()) find("could not be read whole");
  if (deleted_count != deleted.size())
    find("deleted count " + num(deleted_count) + ", " + num(deleted.size()) + " records are marked deleted");
  const uint32_t want_first = live.empty() ? 0 : live.front(), want_last = live.empty() ? 0 : live.back();
  if (first_live != want_first) find("first live record " + num(first_live) + ", should be " + num(want_first));
  if (last_live != want_last) find("last live record " + num(last_live) + ", should be " + num(want_last));

  // The deleted chain: every deleted record once, nothing else, no loop.
  std::vector<bool> chained(deleted.size(), false);
  for (uint32_t n = free_head; n != 0;) {
    if (n > present) {
      find("the deleted chain leads to record " + num(n) + ", beyond the records");
      break;
    }
    const auto it = std::lower_bound(deleted.begin(), deleted.end(), n);
    if (it == deleted.end() || *it != n) {
      find("the deleted chain leads to record " + num(n) + ", which is not deleted");
      break;
    }
    const size_t i = static_cast<size_t>(it - deleted.begin());
    if (chained[i]) {
      find("the deleted chain comes back to record " + num(n));
      break;
    }
    chained[i] = true;
    n = links[i];
  }
  for (size_t i = 0; i < deleted.size(); ++i)
    if (!chained[i]) find("deleted record " + num(deleted[i]) + " is not on the deleted chain");

  // Each key file against the live records: for each live record the digest of the
  // value its entry must have, ticked off as the tree's entries come.
  const size_t data_length = rl - 5u;
  auto live_index = [&](uint32_t n) -> std::optional<size_t> {
    const auto it = std::lower_bound(live.begin(), live.end(), n);
    if (it == live.end() || *it != n) return std::nullopt;
    return static_cast<size_t>(it - live.begin());
  };
  for (size_t k = 0; k < keys.size(); ++k) {
    const KeyLayout& key = keys[k];
    const bool index = (key.flags & 0x0F) == 1;
    const std::string key_name = key_file_name(name, static_cast<int>(k + 1), index);
    if (const std::string why = not_a_file(fs, folder + "/" + key_name); !why.empty() && why != "is not there") {
      find("its key file " + key_name + " " + why + ": not read");
      result->unwalkable_keys.insert(key_name);
      continue;
    }
    FileWindows kfile(fs, folder + "/" + key_name, pending, static_cast<uint8_t>(k + 1), kLargestWindow);
    if (!kfile.opened()) {
      if (platform::dos::is_refused_name(fs.extended_error()))
        find("its key file " + key_name + " " + refused_name(fs.extended_error()));
      else if (!index)
        find("its key file " + key_name + " is missing");
      result->unwalkable_keys.insert(key_name);
      continue;
    }
    size_t total = 0;
    bool fits = true;
    for (const auto& c : key.components) {
      total += c.length;
      fits = fits && c.offset + c.length <= data_length;
    }
    if (!fits || total != key.length) {
      find("key " + key.name + " has components outside the record or of the wrong length");
      result->unwalkable_keys.insert(key_name);
      continue;
    }
    std::vector<uint64_t> want(live.size(), 0);
    std::vector<bool> wanted(live.size(), false), entered(live.size(), false);
    for (size_t i = 0; i < live.size(); ++i) {
      if (i % kPollEvery == 0 && should_stop()) return;
      const std::string v = key_value_of(key, record(live[i]) + 5, collation);
      if (key_leaves_out(key, v, collation)) continue;
      wanted[i] = true;
      want[i] = digest(v);
    }
    std::vector<KeyEntry> missing, extra;
    uint64_t seen = 0;
    bool stopped = false, walkable = true;
    check_key_tree(
        kfile, key, key_name, &result->findings,
        [&](const std::string& value, uint32_t n) {
      if (++seen % kPollEvery == 0 && should_stop()) return !(stopped = true);
      const std::optional<size_t> i = live_index(n);
      if (i && wanted[*i] && !entered[*i] && want[*i] == digest(value))
        entered[*i] = true;
      else
        extra.push_back({value, n});
      return true;
        },
        &walkable);
    if (stopped) return;
    if (!walkable) result->unwalkable_keys.insert(key_name);
    if (kfile.failed()) find(key_name + " could not be read whole");
    for (size_t i = 0; i < live.size(); ++i)
      if (wanted[i] && !entered[i]) missing.push_back({key_value_of(key, record(live[i]) + 5, collation), live[i]});
    std::sort(missing.begin(), missing.end());
    std::sort(extra.begin(), extra.end());
    for (const KeyEntry& e : missing) find(key_name + " has no entry for record " + num(e.record));
    for (const KeyEntry& e : extra) {
      const bool is_live = live_index(e.record).has_value();
      if (!is_live) result->unwalkable_keys.insert(key_name);
      find(key_name + " has an entry for record " + num(e.record) +
           (is_live                               ? " with a value the record does not have"
            : e.record > present || e.record == 0 ? ", which does not exist"
                                                  : ", which is deleted"));
    }
  }
}

int check_command(Io& io, const std::string& folder) {
  if (io.install_signals) platform::install_break_signals();
  struct Restore {
    bool on;
    ~Restore() {
      if (on) platform::restore_break_signals();
    }
  } restore{io.install_signals};
  g_lock_wait = io.lock_wait;
  const std::string collation = load_collation(folder);
  CheckResult r;
  platform::PosixFileSystem posix;
  for (const char* name : {"NAMES.DAT", "RET_ADDR.DAT", "CATEGORY.DAT"}) {
    if (!posix.exists(folder + "/" + name)) {
      r.notes.push_back(std::string(name) + ": not there (the program creates it at its next start)");
      continue;
    }
    check_data_file(folder, name, collation, &r);
    if (int code = 0; stopped_by_signal(io, &code)) return code;
  }
  for (const std::string& f : r.findings) io.out << f << "\n";
  for (const std::string& n : r.notes) io.out << "note: " << n << "\n";
  if (r.findings.empty()) {
    io.out << "tagdata: the files are sound\n";
    return 0;
  }
  io.out << "tagdata: " << r.findings.size() << (r.findings.size() == 1 ? " finding" : " findings") << "\n";
  return 1;
}

}  // namespace tagset::tagdata
