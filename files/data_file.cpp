// The data file: header lock, header reading and writing, change stamps, records,
// hold marks, deletion and the commit.
#include <cstring>

#include "core/break_poll.h"
#include "platform/bytes.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/lock_wait.h"
#include "files/stamp.h"

namespace tagset::files {

namespace {

// Byte 0 of the data file is the header lock; byte 1 the writers' lock, which every
// station that changes the file takes first and holds for its whole change, so that
// a transaction shuts out other writers only, and readers only while it commits.
constexpr uint64_t kHeaderByte = 0, kWriterByte = 1;

void take_lock(FileControl& fc, uint64_t byte, bool shared) {
  const platform::Handle h = fc.handle;
  const platform::DosError e = wait_for_lock(fc.path, Lock::kHeader, [h, byte, shared] {
    return shared ? fs().lock_shared(h, byte, 1) : fs().lock(h, byte, 1, false);
  });
  if (e) raise_dos(fc.path, e, fc.handle);
}

void take_header_lock(FileControl& fc, bool shared) {
  take_lock(fc, kHeaderByte, shared);
  fc.header_locked = true;
  fc.header_shared = shared;
  note_header_lock(fc.handle, true);
}

// Byte 0 alone.
void let_header_go(FileControl& fc) {
  if (!fc.header_locked) return;
  fc.header_locked = false;
  fc.header_shared = false;
  if (fc.handle >= 0) {
    fs().unlock(fc.handle, kHeaderByte, 1);
    note_header_lock(fc.handle, false);
  }
}

}  // namespace

void lock_writer(FileControl& fc) {
  if (!fc.locking() || fc.writer_locked) return;
  // Never waited for with the header lock held: the writer that has it may need that.
  let_header_go(fc);
  take_lock(fc, kWriterByte, false);
  fc.writer_locked = true;
}

void lock_header(FileControl& fc) {
  if (!fc.locking() || (fc.header_locked && !fc.header_shared)) return;
  // From shared to exclusive: the shared lock goes first, so that two stations that
  // both want to write never wait for each other's; the writers' lock comes before.
  let_header_go(fc);
  lock_writer(fc);
  take_header_lock(fc, false);
}

void lock_header_shared(FileControl& fc) {
  if (!fc.locking() || fc.header_locked) return;
  take_header_lock(fc, true);
}

void unlock_header(FileControl& fc) {
  // A transaction keeps the writers' lock from its start to its end.
  if (in_transaction(fc)) {
    let_header_go(fc);
    return;
  }
  release_header_lock(fc);
}

void release_header_lock(FileControl& fc) {
  let_header_go(fc);
  if (!fc.writer_locked) return;
  fc.writer_locked = false;
  if (fc.handle >= 0) fs().unlock(fc.handle, kWriterByte, 1);
}

namespace {

// The header through its view when the file has one (the same bytes a read gives, a
// call to the system fewer: every statement on a shared file reads it), else read.
bool header_from_view(FileControl& fc, uint8_t* raw) {
  return pending_for(fc.handle) == nullptr && header_through_view(fc, raw);
}

DataHeader read_header_once(FileControl& fc, std::array<uint8_t, kHeaderSize>& raw) {
  if (!header_from_view(fc, raw.data()) && read_raw(fc.path, fc.handle, 0, raw.data(), kHeaderSize) < kHeaderSize)
    raise(fc.path, kErrInvalidDataFile, fc.handle);
  DataHeader h = DataHeader::decode(raw.data());
  if (!h.signature_ok) raise(fc.path, kErrInvalidDataFile, fc.handle);
  const uint16_t checked = kAttrOwner | kAttrEncrypted;
  if ((h.attributes & checked) != (fc.attributes & checked)) raise(fc.path, kErrInvalidRecordDeclaration, fc.handle);
  return h;
}

}  // namespace

// A header marked locked by a station or carrying a transaction mark makes the
// reader wait; a mark whose change stamp has not moved for the stale time-out is
// taken to be abandoned and cleared.
DataHeader read_header(FileControl& fc, bool lock, bool keep, bool shared) {
  lock = lock && fc.locking();
  platform::Clock& clock = *rt().platform().clock;
  uint64_t timer = clock.monotonic_ms();
  uint32_t seen = 0;
  bool first = true;
  for (;;) {
    if (lock) shared ? lock_header_shared(fc) : lock_header(fc);
    std::array<uint8_t, kHeaderSize> raw{};
    DataHeader h = read_header_once(fc, raw);
    const bool marked = (h.attributes & kAttrLocked) || h.transaction_mark != 0;
    if (!marked || !fc.shared()) {
      if (fc.shared()) note_header_read(fc, raw.data());
      if (!keep) unlock_header(fc);
      return h;
    }
    if (first || h.stamp() != seen) {
      seen = h.stamp();
      timer = clock.monotonic_ms();
      first = false;
    }
    const int32_t stale = table().stale_tenths;
    if (stale > 0 && clock.monotonic_ms() - timer >= static_cast<uint64_t>(stale) * 100) {
      // A station that may not write cannot clear the mark; it reads on past it.
      if (!lock) return h;
      if (fc.header_shared) {
        lock_header(fc);  // cleared under the exclusive lock, once the header is read again
        continue;
      }
      h.attributes &= static_cast<uint16_t>(~kAttrLocked);
      h.transaction_mark = 0;
      const auto bytes = h.encode();
      write_raw(fc.path, fc.handle, 0, bytes.data(), bytes.size());
      if (!keep) unlock_header(fc);
      return h;
    }
    unlock_header(fc);
    poll_break_while_waiting();
    clock.sleep_ms(table().hold_pause_ms);
  }
}

void refresh_header(FileControl& fc, bool keep, bool shared) {
  const DataHeader h = read_header(fc, true, keep, shared);
  fc.hdr.attributes = h.attributes;
  fc.hdr.record_slots = h.record_slots;
  fc.hdr.deleted_count = h.deleted_count;
  fc.hdr.last_live = h.last_live;
  fc.hdr.first_live = h.first_live;
  fc.hdr.free_head = h.free_head;
  fc.hdr.change_time = h.change_time;
  fc.hdr.change_date = h.change_date;
}

void write_header(FileControl& fc) {
  const auto bytes = fc.hdr.encode();
  write_raw(fc.path, fc.handle, 0, bytes.data(), bytes.size());
}

void stamp_change(FileControl& fc) {
  const platform::DateTime now = rt().platform().clock->now();
  const Stamp s = next_stamp(Stamp{fc.hdr.change_time, fc.hdr.change_date}, now);
  fc.hdr.change_time = s.time;
  fc.hdr.change_date = s.date;
}

namespace {

// Record n through the file's view, when it has one.
bool record_from_view(FileControl& fc, uint32_t n, uint8_t* out) {
  return fc.cache.local && read_through_view(fc.cache.view, fc.handle, fc.record_pos(n), fc.record_length(), out);
}

}  // namespace

bool read_record(FileControl& fc, uint32_t n, bool fresh) {
  const size_t size = fc.record_length();
  const uint8_t* bytes = fresh ? nullptr : kept_record(fc, n);
  size_t got = size;
  if (bytes == nullptr) {
    std::vector<uint8_t>& buf = fc.cache.scratch;
    buf.resize(size);
    if (!record_from_view(fc, n, buf.data())) got = read_raw(fc.path, fc.handle, fc.record_pos(n), buf.data(), size);
    if (got == size) keep_record(fc, n, buf.data());
    bytes = buf.data();
  }
  if (got < kPrefixSize || (got < size && !(bytes[0] & kStatusDeleted))) raise(fc.path, kErrInvalidDataFile, fc.handle);
  return take_record(fc, bytes);
}

bool take_record(FileControl& fc, const uint8_t* bytes) {
  std::memcpy(fc.prefix, bytes, kPrefixSize);
  if (fc.prefix[0] & kStatusDeleted) return false;
  std::memcpy(fc.record(), bytes + kPrefixSize, fc.data_length);
  save_key_values(fc);
  return true;
}

void keep_records(FileControl& fc, const uint32_t* numbers, size_t count) {
  if (!kept_usable(fc)) return;
  const size_t size = fc.record_length();
  std::vector<uint8_t>& buf = fc.cache.scratch;
  buf.resize(size);
  // Records scattered over the file: the processor is asked for all of them first, so
  // that it fetches them from memory side by side rather than one after the other.
  for (size_t i = 0; i < count; ++i)
    if (numbers[i] >= 1 && numbers[i] <= fc.hdr.record_slots) prefetch_from_view(fc.cache.view, fc.record_pos(numbers[i]), size);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t n = numbers[i];
    if (n < 1 || n > fc.hdr.record_slots || kept_record(fc, n)) continue;
    if (record_from_view(fc, n, buf.data()) || read_raw(fc.path, fc.handle, fc.record_pos(n), buf.data(), size) == size)
      keep_record(fc, n, buf.data());
  }
}

uint8_t read_status(FileControl& fc, uint32_t n) {
  uint8_t status = 0;
  if (read_raw(fc.path, fc.handle, fc.record_pos(n), &status, 1) < 1) raise(fc.path, kErrInvalidDataFile, fc.handle);
  return status;
}

uint32_t write_record(FileControl& fc, uint32_t n) {
  uint8_t status = 0;
  if (n == 0) {
    if ((fc.attributes & kAttrReclaim) && fc.hdr.free_head != 0) {
      uint8_t prefix[kPrefixSize] = {};
      const uint32_t slot = fc.hdr.free_head;
      if (slot <= fc.hdr.record_slots &&
          read_raw(fc.path, fc.handle, fc.record_pos(slot), prefix, kPrefixSize) < kPrefixSize)
        raise(fc.path, kErrInvalidDataFile, fc.handle);
      if (slot <= fc.hdr.record_slots && (prefix[0] & kStatusDeleted)) {
        n = slot;
        fc.hdr.free_head = get_u32(prefix + 1);
        if (fc.hdr.deleted_count) --fc.hdr.deleted_count;
      } else {
        fc.hdr.free_head = 0;  // a chain that leads to a live record or past the file is dropped, never followed
      }
    }
    if (n == 0) {
      // The new record goes right after the last: a file cut short would leave a
      // gap of zeros that read as live records, and a file holding whole records
      // beyond the count would have one of them overwritten. (One record beyond
      // is what an ADD stopped before its header was written leaves; it is taken.)
      const uint64_t size = size_raw(fc.path, fc.handle);
      if (size < fc.record_pos(fc.hdr.record_slots + 1) || size >= fc.record_pos(fc.hdr.record_slots + 3))
        raise(fc.path, kErrInvalidDataFile, fc.handle);
      n = ++fc.hdr.record_slots;
    }
    status = kStatusAdded;
    put_u32(fc.prefix + 1, 0);
  } else {
    status = static_cast<uint8_t>(fc.prefix[0] | kStatusRewritten);
  }
  fc.prefix[0] = status;
  std::vector<uint8_t> buf(fc.record_length());
  std::memcpy(buf.data(), fc.prefix, kPrefixSize);
  std::memcpy(buf.data() + kPrefixSize, fc.record(), fc.data_length);
  write_raw(fc.path, fc.handle, fc.record_pos(n), buf.data(), buf.size());
  return n;
}

void set_hold_mark(FileControl& fc, uint32_t n, bool held) {
  if (fc.read_only() || n == 0 || n > fc.hdr.record_slots) return;
  const bool had_lock = fc.header_locked;
  lock_header(fc);
  // The lock first, so that no station ever sees this mark without it. Where locks of
  // that range cannot be had, the stale time-out still frees the record.
  if (held) fs().lock_shared(fc.handle, kHoldLockAt + n, 1);
  uint8_t status = read_status(fc, n);
  if (!(status & kStatusDeleted)) {
    const uint8_t changed = held ? (status | kStatusHeld) : (status & ~kStatusHeld);
    if (changed != status) write_raw(fc.path, fc.handle, fc.record_pos(n), &changed, 1);
    status = changed;
  }
  if (fc.current_record == n) fc.prefix[0] = status;
  if (!held) drop_hold_lock(fc, n);
  if (!had_lock) unlock_header(fc);
}

void drop_hold_lock(FileControl& fc, uint32_t n) {
  if (fc.locking() && n != 0) fs().unlock(fc.handle, kHoldLockAt + n, 1);
}

bool holder_gone(FileControl& fc, uint32_t n) {
  return fc.locking() && !fs().locked_elsewhere(fc.handle, kHoldLockAt + n, 1);
}

void note_added(FileControl& fc, uint32_t n) {
  if (n > fc.hdr.last_live) fc.hdr.last_live = n;
  if (fc.hdr.first_live == 0 || n < fc.hdr.first_live) fc.hdr.first_live = n;
}

void delete_record(FileControl& fc, uint32_t n) {
  uint8_t prefix[kPrefixSize];
  prefix[0] = static_cast<uint8_t>((fc.prefix[0] | kStatusDeleted) & ~kStatusHeld);
  put_u32(prefix + 1, fc.hdr.free_head);
  write_raw(fc.path, fc.handle, fc.record_pos(n), prefix, kPrefixSize);
  std::memcpy(fc.prefix, prefix, kPrefixSize);
  fc.hdr.free_head = n;
  ++fc.hdr.deleted_count;
  if (n == fc.hdr.last_live) {
    uint32_t m = n - 1;
    while (m > 0 && (read_status(fc, m) & kStatusDeleted)) --m;
    fc.hdr.last_live = m;
  }
  if (n == fc.hdr.first_live) {
    uint32_t m = n + 1;
    while (m <= fc.hdr.record_slots && (read_status(fc, m) & kStatusDeleted)) ++m;
    fc.hdr.first_live = m <= fc.hdr.record_slots ? m : 0;
  }
  if (fc.hdr.last_live == 0) fc.hdr.first_live = 0;
  stamp_change(fc);
  write_header(fc);
}

FolderLock::FolderLock(const std::string& folder) : folder_(fs().full_path(folder.empty() ? "." : folder)) {
  auto& held = table().folder_locks[folder_];
  if (held.second == 0) {
    // Counted only once it is taken: a wait given up leaves nothing held.
    platform::Handle got = -1;
    const std::string& path = folder_;
    if (wait_for_lock(path, Lock::kFolder, [&got, &path] { return fs().lock_folder(path, &got); }) != 0)
      got = -1;  // the files' own errors follow
    held.first = got;
  }
  ++held.second;
  h_ = held.first;
}

FolderLock::~FolderLock() {
  auto it = table().folder_locks.find(folder_);
  if (it == table().folder_locks.end() || --it->second.second > 0) return;
  if (it->second.first >= 0) fs().close(it->second.first);
  table().folder_locks.erase(it);
}

void take_owner_of(platform::Handle h, const std::string& data_path) {
  fs().match_owner(h, fs().exists(data_path) ? data_path : data_path.substr(0, data_path.rfind('/') + 1));
}

void create_data_file(FileControl& fc, const std::string& path, std::string_view text, platform::Handle folder) {
  // The key files first: a data file never stands without them.
  for (const KeyControl& k : fc.keys)
    if (!k.is_index()) create_key_file(key_file_name(path, k), path, k, text);
  const std::string made = path + "~";
  platform::Handle h = -1;
  if (platform::DosError e = fs().create(made, platform::Share::kDenyWrite, &h)) {
    if (e == platform::dos::kDiskFull) raise_dos(path, e, -1);
    set_dos_error(e, fs().extended_error());
    set_error(error_for_dos(e, fs().extended_error(), made));
    return;
  }
  take_owner_of(h, path);
  DataHeader hdr;
  hdr.attributes = fc.attributes;
  hdr.key_count = static_cast<uint8_t>(fc.keys.size());
  hdr.field_count = fc.field_count;
  hdr.record_length = fc.record_length();
  hdr.record_name = fc.record_name;
  hdr.memo_name = fc.memo_name;
  hdr.file_prefix = fc.file_prefix;
  hdr.record_prefix = fc.record_prefix;
  hdr.memo_length = fc.memo_length;
  hdr.memo_extra = fc.memo_extra;
  std::vector<uint8_t> descs = fc.field_descs;
  for (const KeyControl& k : fc.keys) {
    std::vector<uint8_t> kd(kKeyDescSize, ' ');
    kd[0] = static_cast<uint8_t>(k.comps.size());
    std::memcpy(&kd[1], k.name.data(), std::min<size_t>(16, k.name.size()));
    kd[17] = k.flags;
    kd[18] = k.length;
    for (const Component& c : k.comps) {
      uint8_t cd[kComponentDescSize] = {c.type};
      put_u16(cd + 1, c.field);
      put_u16(cd + 3, c.offset);
      cd[5] = static_cast<uint8_t>(c.length);
      kd.insert(kd.end(), cd, cd + kComponentDescSize);
    }
    descs.insert(descs.end(), kd.begin(), kd.end());
  }
  hdr.data_offset = static_cast<uint32_t>(kHeaderSize + descs.size());
  fc.hdr.change_time = 0;
  fc.hdr.change_date = 0;
  stamp_change(fc);
  hdr.change_time = fc.hdr.change_time;
  hdr.change_date = fc.hdr.change_date;
  const auto head = hdr.encode();
  std::vector<uint8_t> all(head.begin(), head.end());
  all.insert(all.end(), descs.begin(), descs.end());
  size_t put = 0;
  platform::DosError e = fs().write_at(h, 0, all.data(), all.size(), &put);
  if (e == 0 && put != all.size()) e = platform::dos::kAccessDenied;
  if (e == 0) e = fs().sync(h);
  const platform::DosError ext = fs().extended_error();
  fs().close(h);
  if (e == 0) e = fs().rename(made, path);
  if (e != 0) {
    fs().remove(made);
    set_dos_error(e, ext);
    raise_dos(path, e, -1);
  }
  if (folder >= 0) fs().sync(folder);
}

}  // namespace tagset::files
