// Reading and changing records: GET, HOLD, RELEASE, ADD, PUT, DELETE, DUPLICATE.
#include <cstring>

#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/open.h"
#include "files/sharing.h"
#include "files/statements.h"

namespace tagset::files {

namespace {

// Reads single records into the buffer and carries changes to the data file and its keys. GET
// makes a record current, and PUT and DELETE work on that one. ADD, PUT and DELETE run alike:
// refresh the headers, open a ChangeScope, make the checks that can refuse the statement, write
// the record, then the key entries, and commit last. HOLD only leaves a request that the next GET
// takes up. Refusals such as a duplicate key or a missing record are left as an error code for the
// program, and the statement returns.
bool is_key_operand(Operand id) {
  if (id == kOmitted || is_intermediate(id)) return false;
  return rt().descriptor(id)[0] == kKey;
}

// A change to a file opened read-only: DOS refuses the write.
void refuse_read_only(FileControl& fc, const char* text) {
  if (!fc.read_only()) return;
  // No write is attempted, so the DOS error is set by hand for the error statements to find.
  set_dos_error(platform::dos::kAccessDenied);
  raise(text, kErrAccessDenied, fc.handle);
}

// After the access key's tree changed: the position must be re-found, and its
// at-end and at-start follow the key's first and last entries.
void note_key_change(FileControl& fc, KeyControl& k) {
  // Only the key that the sequential position runs along matters here; changes to other keys do
  // not move it.
  if (fc.access_order != kKeyOrder || fc.access_key != key_index(fc, &k)) return;
  fc.hold |= kKeyMoved;
  if (fc.position & kFromEnds) {
    fc.position &= static_cast<uint16_t>(~(kAtEnd | kAtStart));
    return;
  }
  // Record 0 is the place SET gives in an empty key, so it never counts as an end: once a first
  // entry is added, both flags are cleared.
  const uint32_t rec = fc.position_record;
  if (rec != 0 && rec == k.hdr.last_record)
    fc.position |= kAtEnd;
  else
    fc.position &= static_cast<uint16_t>(~kAtEnd);
  if (rec != 0 && rec == k.hdr.first_record)
    fc.position |= kAtStart;
  else
    fc.position &= static_cast<uint16_t>(~kAtStart);
}

// The record as it stands in the file now (status in *status), without touching
// the record buffer; false when it is beyond the file.
bool read_on_disk(FileControl& fc, uint32_t n, std::vector<uint8_t>* data, uint8_t* status) {
  std::vector<uint8_t> buf(fc.record_length());
  if (n == 0 || n > fc.hdr.record_slots) return false;
  const size_t got = read_raw(fc.path, fc.handle, fc.record_pos(n), buf.data(), buf.size());
  // The slot count says the record is there, so a short read means a damaged file and stops the
  // program.
  if (got < buf.size()) raise(fc.path, kErrInvalidDataFile, fc.handle);
  *status = buf[0];
  data->assign(buf.begin() + kPrefixSize, buf.end());
  return true;
}

bool held_by_other(const FileControl& fc, uint8_t status) { return (status & kStatusHeld) && !(fc.hold & kHolding); }

}  // namespace

void GET(Operand a, Operand b) {
  set_error(kErrNone);
  KeyControl* k = nullptr;
  FileControl& fc = file_of(a, "ERROR FROM GET", &k);
  fc.last_operation = kLastGet;
  // A new GET gives up the record held before, even if it then finds nothing.
  if (fc.is_open()) drop_own_hold(fc);
  int32_t limit = -1;
  const bool holding = take_pending_hold(fc, &limit);
  // Cleared before the search, so that after a failed GET there is no current record and PUT or
  // DELETE is refused.
  fc.position &= static_cast<uint16_t>(~kCurrent);
  fc.hold &= static_cast<uint8_t>(~kHolding);
  auto_open(fc, "ERROR FROM GET");
  HeaderGuard guard{fc};
  KeyControl* by_value = nullptr;
  if (k == nullptr && is_key_operand(b)) file_of(b, "ERROR FROM GET", &by_value);
  refresh_for_statement(fc, k ? k : by_value, false, !holding);
  if (fc.hdr.last_live == 0) {
    set_error(kErrRecordNotFound);
    return;
  }
  uint32_t n = 0;
  if (by_value != nullptr) {  // GET(file, key): the record whose key equals the buffer's
    const Search s = find_position(*by_value, build_key_value(*by_value, fc.record()), 0);
    if (s.result != Found::kExact) {
      set_error(kErrRecordNotFound);
      return;
    }
    n = s.pointer;
  } else if (k != nullptr) {  // GET(key, n): the n-th entry in key order
    Search s;
    const int32_t ordinal = get_long(b);
    if (ordinal < 1 || !find_ordinal(*k, static_cast<uint32_t>(ordinal), &s)) {
      set_error(kErrRecordNotFound);
      return;
    }
    n = s.pointer;
  } else {
    const int32_t v = get_long(b);
    // Zero and negative numbers become 0, which the range test in the loop below answers with
    // record not found; cast directly, -5 would be a huge record number.
    n = v < 1 ? 0 : static_cast<uint32_t>(v);
  }
  if ((k || by_value) && (n < 1 || n > fc.hdr.record_slots)) {
    KeyControl& used = k ? *k : *by_value;
    raise(used.path, kErrInvalidKeyFile, used.handle);  // an entry for a record the data file does not have
  }
  HoldWait wait;
  // The record is read again after each wait, so the buffer gets what the other station left in
  // it. Without a hold the first successful read ends the loop, whoever holds the record.
  for (;;) {
    if (n < 1 || n > fc.hdr.record_slots || !read_record(fc, n, holding)) {
      set_error(kErrRecordNotFound);
      return;
    }
    if (!(holding && (fc.prefix[0] & kStatusHeld))) break;
    if (!wait.pass(fc, k ? k : by_value, n, limit)) {
      set_error(kErrRecordAlreadyHeld);
      return;
    }
  }
  fc.position |= kCurrent;
  fc.current_record = n;
  if (holding) {
    set_hold_mark(fc, n, true);
    fc.hold |= kHolding;
  }
}

// No record is touched yet. Omitted seconds become -1, the same value GET starts its limit from.
void HOLD(Operand file, Operand seconds) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN HOLD");
  auto_open(fc, "ERROR IN HOLD");
  fc.hold_seconds = seconds == kOmitted ? -1 : get_long(seconds);
  fc.hold |= kHoldPending;
}

void RELEASE(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN RELEASE");
  if (!fc.is_open()) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  HeaderGuard guard{fc};
  refresh_for_statement(fc, nullptr, false);
  // Noted before the next line clears it; that line also cancels a HOLD that no GET has used yet.
  const bool mine = fc.hold & kHolding;
  fc.hold &= static_cast<uint8_t>(~(kHoldPending | kHolding));
  if (!(fc.position & kCurrent)) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  // Only this station's own hold is given up; another station's mark stays.
  if (mine) set_hold_mark(fc, fc.current_record, false);
}

void ADD(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN ADD");
  fc.last_operation = kLastAdd;
  auto_open(fc, "ERROR IN ADD");
  HeaderGuard guard{fc};
  refresh_for_statement(fc, nullptr, true);
  ChangeScope change(fc, kOpAdd);
  std::vector<std::vector<uint8_t>> values;
  // Every key is checked before anything is written, so a duplicate in the last key leaves the
  // files untouched. Indexes get a value too, though it goes unused, to keep values[i] in step
  // with keys[i].
  for (KeyControl& k : fc.keys) {
    values.push_back(build_key_value(k, fc.record()));
    if (!k.is_index() && !k.dups() && find_value(k, values.back())) {
      set_error(kErrDuplicateKey);
      return;
    }
  }
  refuse_read_only(fc, "ERROR IN ADD");
  const uint32_t n = write_record(fc, 0);
  note_added(fc, n);
  fc.current_record = n;
  stamp_change(fc);
  write_header(fc);
  for (size_t i = 0; i < fc.keys.size(); ++i) {
    KeyControl& k = fc.keys[i];
    if (k.is_index()) continue;
    add_entry(k, n, values[i]);
    note_key_change(fc, k);
    // DUPLICATE compares the buffer with this to recognise the current record's own value.
    k.saved = values[i];
  }
  fc.position |= kCurrent;
  fc.hold &= static_cast<uint8_t>(~kHolding);
  change.commit(n);
}

void PUT(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN PUT");
  fc.last_operation = kLastPut;
  if (!fc.is_open()) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  HeaderGuard guard{fc};
  refresh_for_statement(fc, nullptr, true);
  ChangeScope change(fc, kOpPut);
  // The old key values come from the record as it stands in the file now, so a
  // key that another station changed is moved from where it really is.
  std::vector<uint8_t> old_data;
  uint8_t status = 0;
  // The order matters: the status means something only once read_on_disk has succeeded.
  if (!(fc.position & kCurrent) || !read_on_disk(fc, fc.current_record, &old_data, &status) ||
      (status & kStatusDeleted) || held_by_other(fc, status)) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  std::vector<std::vector<uint8_t>> old_values, new_values;
  for (KeyControl& k : fc.keys) {
    old_values.push_back(build_key_value(k, old_data.data()));
    new_values.push_back(build_key_value(k, fc.record()));
    // An unchanged value is not looked up, since the search would find this record's own entry.
    // Changing 100 to 200 is refused only if 200 is already in the key.
    if (!k.is_index() && !k.dups() && new_values.back() != old_values.back() && find_value(k, new_values.back())) {
      set_error(kErrDuplicateKey);
      return;
    }
  }
  refuse_read_only(fc, "ERROR IN PUT");
  // The other status bits are kept as the file has them; only the held mark goes. Up to here the
  // hold stands, so a PUT refused for a duplicate key still has its record held.
  fc.prefix[0] = static_cast<uint8_t>(status & ~kStatusHeld);
  fc.hold &= static_cast<uint8_t>(~kHolding);
  write_record(fc, fc.current_record);
  stamp_change(fc);
  write_header(fc);
  for (size_t i = 0; i < fc.keys.size(); ++i) {
    KeyControl& k = fc.keys[i];
    // Keys whose value did not change are left alone in the tree. A changed one loses its old
    // entry under the old value, then gains the new one.
    if (!k.is_index() && new_values[i] != old_values[i]) {
      delete_entry(k, fc.current_record, old_values[i]);
      add_entry(k, fc.current_record, new_values[i]);
      note_key_change(fc, k);
    }
    k.saved = new_values[i];
  }
  change.commit(fc.current_record);
  drop_hold_lock(fc, fc.current_record);
}

void DELETE(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN DELETE");
  fc.last_operation = kLastDelete;
  if (!fc.is_open()) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  HeaderGuard guard{fc};
  refresh_for_statement(fc, nullptr, true);
  ChangeScope change(fc, kOpDelete);
  std::vector<uint8_t> old_data;
  uint8_t status = 0;
  if (!(fc.position & kCurrent) || !read_on_disk(fc, fc.current_record, &old_data, &status) ||
      (status & kStatusDeleted) || held_by_other(fc, status)) {
    set_error(kErrRecordNotAvailable);
    return;
  }
  refuse_read_only(fc, "ERROR IN DELETE");
  const uint32_t n = fc.current_record;
  fc.prefix[0] = status;
  fc.hold &= static_cast<uint8_t>(~kHolding);
  delete_record(fc, n);
  for (KeyControl& k : fc.keys) {
    if (k.is_index()) continue;
    // The entry is looked for by the value in the file, not in the buffer, which the program may
    // have altered since its GET.
    delete_entry(k, n, build_key_value(k, old_data.data()));
    note_key_change(fc, k);
  }
  fc.position &= static_cast<uint16_t>(~kCurrent);
  change.commit(n);
  drop_hold_lock(fc, n);
}

// Tells beforehand whether storing the buffer would meet a duplicate key, in one key or, given a
// file, in any of its open keys that refuse duplicates.
int32_t DUPLICATE(Operand key_or_file) {
  set_error(kErrNone);
  KeyControl* key = nullptr;
  FileControl& fc = file_of(key_or_file, "ERROR IN DUPLICATE", &key);
  auto_open(fc, "ERROR IN DUPLICATE");
  HeaderGuard guard{fc};
  refresh_for_statement(fc, key, key == nullptr, true);
  int32_t answer = 0;
  for (KeyControl& k : fc.keys) {
    if ((key != nullptr && &k != key) || k.is_index() || k.handle < 0) continue;
    const auto value = build_key_value(k, fc.record());
    // The current record's own value is no duplicate. Right after an ADD the same buffer answers
    // 0, because ADD saved the values and made the record current; without a current record the
    // same values would answer 1.
    if ((fc.position & kCurrent) && value == k.saved) continue;
    if (k.dups()) continue;
    if (find_value(k, value)) {
      answer = 1;
      break;
    }
  }
  // The answer goes out twice, on the runtime's stack and as the return value, and both must
  // agree.
  rt().push_long(answer);
  return answer;
}

}  // namespace tagset::files
