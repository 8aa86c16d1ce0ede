// Opening and closing files: SHARE, CREATE, CLOSE and the automatic open.
#include <cstring>
#include <optional>

#include "platform/bytes.h"
#include "core/break_poll.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/file_view.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/lock_wait.h"
#include "files/open.h"
#include "files/recovery.h"
#include "files/sharing.h"
#include "files/statements.h"

namespace tagset::files {

namespace {

void close_key(KeyControl& k) {
  drop_view(k.view);
  if (k.handle < 0) return;
  unregister_open(k.handle);
  fs().close(k.handle);
  k.handle = -1;
}

void close_handles(FileControl& fc) {
  drop_change(fc);
  close_journal(fc);
  for (KeyControl& k : fc.keys) close_key(k);
  if (fc.handle >= 0) {
    unregister_open(fc.handle);
    fs().close(fc.handle);
    fc.handle = -1;
  }
  stop_keeping(fc);
  fc.open_state = kClosed;
  fc.header_locked = false;
  fc.writer_locked = false;
}

void ensure_exit_step() {
  FileTable& t = table();
  if (t.exit_step_added) return;
  t.exit_step_added = true;
  rt().add_exit_step([] {
    for (auto& [where, fc] : table().files)
      if (fc->is_open()) close_file(*fc);
  });
  // Before a wait for a person no header lock is kept. When the program ends after
  // it (a fatal error), a change under way is given up: if its journal record is
  // written, the next station finishes it.
  // While the program waits for a key the pages the files' views took go back.
  rt().add_key_wait_step(release_views);
  rt().add_release_step([](bool ending) {
    for (auto& [where, fc] : table().files) {
      if (!fc->is_open()) continue;
      if (ending) drop_change(*fc);
      if (ending || !in_transaction(*fc)) release_header_lock(*fc);
    }
  });
}

// Checks the header just read against the declaration and reads the descriptors.
// Returns kErrDataFileDoesNotMatchProgram (returned to the opener); raises the rest.
uint16_t check_header(FileControl& fc, const DataHeader& h) {
  if (h.attributes & kAttrForeign) return kErrDataFileDoesNotMatchProgram;
  const uint16_t checked = kAttrMemo | kAttrOwner | kAttrEncrypted | kAttrReclaim;
  if (h.record_length != fc.record_length() || h.key_count != fc.keys.size() ||
      (h.attributes & checked) != (fc.attributes & checked))
    raise(fc.path, kErrInvalidRecordDeclaration, fc.handle);
  // Owner protection, encryption and memo files are not offered: refuse rather than misread.
  if (h.attributes & (kAttrOwner | kAttrEncrypted | kAttrMemo)) raise(fc.path, kErrInvalidRecordDeclaration, fc.handle);
  fc.hdr = h;
  std::vector<uint8_t> descs(h.field_count * kFieldDescSize);
  if (read_raw(fc.path, fc.handle, kHeaderSize, descs.data(), descs.size()) < descs.size())
    raise(fc.path, kErrInvalidRecordDeclaration, fc.handle);
  uint64_t at = kHeaderSize + descs.size();
  for (KeyControl& k : fc.keys) {
    uint8_t kd[kKeyDescSize];
    if (read_raw(fc.path, fc.handle, at, kd, kKeyDescSize) < kKeyDescSize)
      raise(key_file_name(fc.path, k), kErrInvalidKeyFile);
    const size_t comps = kd[0] * kComponentDescSize;
    std::vector<uint8_t> cd(comps);
    if (read_raw(fc.path, fc.handle, at + kKeyDescSize, cd.data(), comps) < comps)
      raise(key_file_name(fc.path, k), kErrInvalidKeyFile);
    at += kKeyDescSize + comps;
    if (!k.is_index() && (kd[18] != k.length || (kd[17] & kKeyCheckedBits) != (k.flags & kKeyCheckedBits)))
      raise(key_file_name(fc.path, k), kErrInvalidKeyDeclaration);
  }
  if (h.data_offset < at) raise(fc.path, kErrInvalidDataFile, fc.handle);
  if ((h.attributes & kAttrCreate) != (fc.attributes & kAttrCreate) && !fc.read_only()) {
    DataHeader again = read_header(fc, true, true);
    again.attributes = static_cast<uint16_t>((again.attributes & ~kAttrCreate) | (fc.attributes & kAttrCreate));
    const auto bytes = again.encode();
    write_raw(fc.path, fc.handle, 0, bytes.data(), bytes.size());
    fc.hdr.attributes = again.attributes;
  }
  return kErrNone;
}

// Opens one key file in the data file's mode; kErrNone, kErrRebuildKeys,
// kErrInvalidKeyFile, kErrDataFileDoesNotMatchProgram or a DOS error.
uint16_t open_key(FileControl& fc, KeyControl& k, platform::Access access, platform::Share share) {
  k.path = key_file_name(fc.path, k);
  if (k.handle >= 0) return kErrNone;
  platform::Handle h = -1;
  if (platform::DosError e = fs().open(k.path, access, share, &h)) {
    set_dos_error(e, fs().extended_error());
    if (e == platform::dos::kFileNotFound) return k.is_index() ? kErrNone : kErrRebuildKeys;
    return error_for_dos(e, fs().extended_error(), k.path);
  }
  uint64_t size = 0;
  fs().size(h, &size);
  // A key file cut short of its header block is as good as missing: it must be rebuilt.
  if (size < kBlockSize) {
    fs().close(h);
    return kErrRebuildKeys;
  }
  uint8_t b[kKeyHeaderSize];
  size_t got = 0;
  fs().read_at(h, 0, b, kKeyHeaderSize, &got);
  const KeyHeader kh = KeyHeader::decode(b);
  if (got < kKeyHeaderSize) {
    fs().close(h);
    return kErrInvalidKeyFile;
  }
  if (kh.entry_size != k.entry_size()) {
    fs().close(h);
    return kErrDataFileDoesNotMatchProgram;
  }
  if ((kh.flags & kKeyCheckedBits) != (k.flags & kKeyCheckedBits)) {
    fs().close(h);
    raise(k.path, kErrInvalidKeyDeclaration);
  }
  k.handle = h;
  k.hdr = kh;
  register_open(h, k.is_index() ? OpenKind::kIndex : OpenKind::kKey, k.path);
  if (kh.depth < 1 || kh.depth > kMaxDepth || kh.root < 1 || kh.root > kh.nodes || kh.last_leaf < 1 ||
      kh.last_leaf > kh.nodes || size < (static_cast<uint64_t>(kh.nodes) + 1) * kBlockSize)
    raise(k.path, kErrInvalidKeyFile, h);
  if (k.foreign) {
    // A key file from elsewhere (another folder's) is not trusted: it must be rebuilt.
    unregister_open(h);
    fs().close(h);
    k.handle = -1;
    return kErrRebuildKeys;
  }
  return kErrNone;
}

// True when another station has the shared file open (kOpenLockAt).
bool others_have_it_open(FileControl& fc) {
  return fc.locking() && fs().locked_elsewhere(fc.handle, kOpenLockAt, 1);
}

// The lock of a shared file's openers (kOpeningLockAt), for the moments of an open.
// Taken before any other lock of the file, and waited for by openers alone.
class OpeningLock {
 public:
  explicit OpeningLock(FileControl& fc) : fc_(fc) {
    if (!fc.locking()) return;
    const platform::Handle h = fc.handle;
    const platform::DosError e =
        wait_for_lock(fc.path, Lock::kHeader, [h] { return fs().lock(h, kOpeningLockAt, 1, false); });
    if (e) raise_dos(fc.path, e, fc.handle);
    h_ = h;
  }
  ~OpeningLock() {
    if (h_ >= 0 && fc_.handle == h_) fs().unlock(h_, kOpeningLockAt, 1);
  }
  OpeningLock(const OpeningLock&) = delete;
  OpeningLock& operator=(const OpeningLock&) = delete;

 private:
  FileControl& fc_;
  platform::Handle h_ = -1;
};

// Opens the data file read/write. A shared open beside a station that has the file
// alone for a moment (creating it, rebuilding its keys) waits for it a while.
platform::DosError open_waiting(const std::string& path, bool shared, platform::Handle* h) {
  const platform::Share share = shared ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
  platform::Clock& clock = *rt().platform().clock;
  const uint64_t start = clock.monotonic_ms();
  for (;;) {
    const platform::DosError e = fs().open(path, platform::Access::kReadWrite, share, h);
    if (e == 0 || !shared || fs().extended_error() != platform::dos::kSharingViolation ||
        clock.monotonic_ms() - start >= table().share_wait_ms)
      return e;
    poll_break();
    clock.sleep_ms(50);
  }
}

}  // namespace

uint16_t open_file(FileControl& fc, bool shared, bool with_keys) {
  ensure_exit_step();
  if (fc.is_open()) return kErrFileAlreadyOpen;
  std::string path;
  if (uint16_t e = build_file_name(fc, &path)) return e;
  fc.path = path;
  const platform::Share share = shared ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
  platform::Handle h = -1;
  bool read_only = false;
  if (platform::DosError e = open_waiting(path, shared, &h)) {
    set_dos_error(e, fs().extended_error());
    // Only a file this station may not write is opened read-only: one that was not
    // there a moment ago (another station's CREATE has just put it in place) is
    // missing, and the CREATE that follows opens the one made meanwhile.
    if (e == platform::dos::kFileNotFound) return e;
    if (fs().open(path, platform::Access::kRead, share, &h) != 0) {
      set_dos_error(e, fs().extended_error());
      return error_for_dos(e, fs().extended_error(), path);
    }
    read_only = true;
  }
  // A data file shorter than its header (what a failure before this system made its
  // files whole could leave) holds nothing: it is missing, and CREATE makes it anew.
  uint64_t size = 0;
  if (fs().size(h, &size) == 0 && size < kHeaderSize) {
    fs().close(h);
    set_dos_error(platform::dos::kFileNotFound);
    return platform::dos::kFileNotFound;
  }
  if (open_file_named(path)) {
    fs().close(h);
    return kErrFileAlreadyOpen;
  }
  fc.handle = h;
  fc.open_state = static_cast<uint8_t>((shared ? kShared : kAlone) | (read_only ? kReadOnly : 0));
  start_keeping(fc);
  register_open(h, OpenKind::kFile, path, fc.open_state);
  fc.header_locked = false;
  fc.writer_locked = false;
  fc.change.reset();
  for (KeyControl& k : fc.keys) k.foreign = false;
  fc.keys_closed = false;
  // A journal to be made takes the folder's lock (so that its name lasts): taken
  // before the header lock, in the order every other maker of files takes them.
  std::optional<FolderLock> making;
  if (!read_only && !fs().exists(with_extension(path, "JNL"))) making.emplace(path.substr(0, path.rfind('/') + 1));
  // Stations that open the file at once do so one after the other, for as long as it
  // takes to see whether any has it open already and to leave their own mark.
  OpeningLock opening(fc);
  // Shared with other openers: only a station alone with the file replays its journal.
  const DataHeader hdr = read_header(fc, true, true, true);
  if (uint16_t e = check_header(fc, hdr)) {
    close_handles(fc);
    return e;
  }
  // A change that a crash cut short is finished before anything is read; a journal no
  // other station has open is replayed whole (a power cut may have lost its writes).
  // With none open, no station writes: the lock whole is had at once.
  // Either way the key files are checked against the journal first: one put there
  // from elsewhere is rebuilt before it is used.
  open_journal(fc);
  if (others_have_it_open(fc)) {
    check_key_files(fc);
    finish_left_change(fc);
  } else {
    if (fc.header_shared) {
      lock_header(fc);
      refresh_header(fc, true);
    }
    recover_at_open(fc);
  }
  if (fc.locking()) fs().lock_shared(fc.handle, kOpenLockAt, 1);
  unlock_header(fc);
  fc.position = kAtStart | kAtEnd;
  fc.hold = 0;
  fc.access_order = kNoOrder;
  fc.access_key = -1;
  fc.current_record = fc.position_record = 0;
  fc.stamp_at_set = fc.hdr.stamp();
  if (with_keys) {
    const platform::Access access = read_only ? platform::Access::kRead : platform::Access::kReadWrite;
    for (KeyControl& k : fc.keys) {
      if (k.is_index()) continue;
      if (uint16_t e = open_key(fc, k, access, share)) {
        close_handles(fc);
        return e;
      }
    }
  }
  return read_only ? kErrFileOpenedReadOnly : kErrNone;
}

void close_file(FileControl& fc) {
  drop_change(fc);  // a transaction not committed is not made
  if ((fc.hold & kHolding) && fc.current_record) set_hold_mark(fc, fc.current_record, false);
  fc.hold = 0;
  if (has_journal(fc) && !fc.journal.abandoned) {
    // This station's mark goes first, under the lock: of two closing at once, the
    // second sees none. The last one out makes the checkpoint, under the lock whole.
    if (fc.locking()) {
      refresh_header(fc, true, true);
      fs().unlock(fc.handle, kOpenLockAt, 1);
    }
    if (others_have_it_open(fc)) {
      finish_left_change(fc);
    } else {
      lock_header(fc);
      checkpoint(fc);
    }
  }
  release_header_lock(fc);
  close_journal(fc);
  const platform::Handle h = fc.handle;
  const std::string path = fc.path;
  stop_keeping(fc);
  for (KeyControl& k : fc.keys) close_key(k);
  if (h >= 0) {
    unregister_open(h);
    fc.handle = -1;
    if (fs().close(h)) raise("ERROR IN CLOSE", kErrCloseFailed);
  }
  fc.open_state = kClosed;
  fc.access_order = kNoOrder;
  fc.position = kAtStart | kAtEnd;
}

uint16_t open_key_file(FileControl& fc, KeyControl& k) {
  return open_key(fc, k, fc.read_only() ? platform::Access::kRead : platform::Access::kReadWrite,
                  fc.shared() ? platform::Share::kDenyNone : platform::Share::kDenyWrite);
}

bool whole_data_file(const std::string& path) {
  if (!fs().exists(path)) return false;
  platform::Handle h = -1;
  if (fs().open(path, platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) return true;  // in use
  uint64_t size = 0;
  fs().size(h, &size);
  fs().close(h);
  return size >= kHeaderSize;
}

void auto_open(FileControl& fc, std::string_view text) {
  if (fc.is_open()) return;
  const uint16_t e = open_file(fc, false, true);
  if (e != kErrNone && e != kErrFileOpenedReadOnly) raise(text, e);
}

void SHARE(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN SHARE");
  set_error(open_file(fc, true, true));
}

void SHARE_RECORDS(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN SHARE");
  set_error(open_file(fc, true, false));
  if (fc.is_open()) fc.keys_closed = true;
}

void CREATE(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN CREATE");
  if (!(fc.attributes & kAttrCreate)) {
    set_error(kErrNoCreateAttribute);
    return;
  }
  std::string path;
  if (uint16_t e = build_file_name(fc, &path)) {
    set_error(e);
    return;
  }
  if (fs().exists(with_extension(path, "LOG"))) raise("ERROR IN CREATE", kErrLogoutAlreadyActive);
  if (fc.is_open()) close_file(fc);
  fc.path = path;
  {
    // Under the folder's lock, which the data tool takes too: two stations that both
    // found no file never make it at once. One made meanwhile by another station is
    // kept, and opened as CREATE opens it.
    const FolderLock lock(path.substr(0, path.rfind('/') + 1));
    if (!whole_data_file(path)) {
      create_data_file(fc, path, "ERROR IN CREATE", lock.handle());
      fc.made_now = true;
    }
  }
  if (error_code() != kErrNone) return;
  set_error(open_file(fc, false, true));
  fc.made_now = false;
}

void CLOSE(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN CLOSE");
  if (!fc.is_open()) {
    set_error(kErrFileNotOpen);
    return;
  }
  if (fc.shared()) refresh_header(fc, false, true);
  close_file(fc);
}

void STALE_TIMEOUT(Operand seconds) {
  set_error(kErrNone);
  if (seconds == kOmitted) {
    table().stale_tenths = 0;
    return;
  }
  const int32_t n = get_long(seconds);
  table().stale_tenths = n > 0 ? n * 10 : n == 0 ? 1 : 0;
}

}  // namespace tagset::files
