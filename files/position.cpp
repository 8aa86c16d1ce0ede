// The sequential position: SET, SKIP, EOF, BOF and POINTER (NEXT and PREVIOUS are
// in files/step.cpp).
#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "files/internal.h"
#include "files/key_position.h"
#include "files/open.h"
#include "files/sharing.h"
#include "files/statements.h"

namespace tagset::files {

namespace {

// Keeps the place from which a file is walked in sequence, in record order or along a key, and
// tells where that place is. SET picks the order and turns its operands into a record number,
// flags and, for a key, a tree node and index. SKIP starts from those and moves them on, and
// IS_EOF and IS_BOF read the end flags. The place lives in the FileControl, and these are the
// flags SET clears before it works out a new one.
constexpr uint16_t kStepFlags = kAtStart | kAtEnd | kFromEnds | kNextInPlace | kPrevInPlace;

bool is_key_operand(Operand id) {
  if (id == kOmitted || is_intermediate(id)) return false;
  return rt().descriptor(id)[0] == kKey;
}

}  // namespace

void SET(Operand a, Operand b, Operand c) {
  set_error(kErrNone);
  KeyControl* k = nullptr;
  FileControl& fc = file_of(a, "ERROR IN SET", &k);
  auto_open(fc, "ERROR IN SET");
  HeaderGuard guard{fc};
  KeyControl* second = nullptr;
  if (is_key_operand(b)) {
    file_of(b, "ERROR IN SET", &second);
    if (k == nullptr) k = second;  // SET(file, key) positions in record order by the key
  }
  // Decided by the first operand, not by k, which SET(file, key) has just filled as well.
  const bool key_order = a != fc.id && rt().descriptor(a)[0] == kKey;
  KeyControl* used = k;
  refresh_for_statement(fc, used, false, true);
  fc.access_order = key_order ? kKeyOrder : kRecordOrder;
  fc.access_key = key_order ? key_index(fc, k) : -1;
  fc.last_operation = kLastSet;
  fc.position &= static_cast<uint16_t>(~kStepFlags);
  fc.hold &= static_cast<uint8_t>(~(kKeyMoved | kJustSet));
  fc.stamp_at_set = fc.hdr.stamp();

  if (!key_order) {
    if (second != nullptr) {  // SET(file, key)
      const auto value = build_key_value(*second, fc.record());
      // With 10, 20 and 30 in the key, a buffer value of 20 is exact and in place both ways; 15
      // lands on 20, in place only for going forward; 35 is past the last, so the place is the
      // key's last record, at the end.
      const Search s = find_position(*second, value, 0);
      if (s.result == Found::kPastLast) {
        fc.position |= kAtEnd | kPrevInPlace;
        fc.position_record = second->hdr.last_record;
      } else {
        fc.position_record = s.pointer;
        fc.position |= kNextInPlace;
        if (s.result == Found::kExact)
          fc.position |= kPrevInPlace;
        else if (s.pointer == fc.hdr.first_live)
          fc.position |= kAtStart;
      }
      if (second->hdr.entries == 0) {
        fc.position |= kAtStart | kAtEnd;
        fc.position_record = 0;
      }
      return;
    }
    if (fc.hdr.last_live == 0) {
      fc.position |= kAtStart | kAtEnd;
      fc.position_record = 0;
      return;
    }
    // No place is fixed yet: kFromEnds leaves it to the direction, and SKIP starts from the first
    // live record or the last.
    if (b == kOmitted) {
      fc.position |= kFromEnds | kNextInPlace | kPrevInPlace;
      fc.position_record = 1;
      return;
    }
    int64_t n = get_long(b);
    // The limit is the slot count, not the last live record. With 50 slots, SET(file, 80) stands
    // on 50 at the end and SET(file, 0) on 1 at the start.
    if (n > static_cast<int64_t>(fc.hdr.record_slots)) {
      n = fc.hdr.record_slots;
      fc.position |= kAtEnd;
    } else if (n <= 0) {
      n = 1;
      fc.position |= kAtStart;
    }
    fc.position |= kNextInPlace | kPrevInPlace;
    fc.position_record = static_cast<uint32_t>(n);
    return;
  }

  // Key order.
  fc.hold |= kJustSet;
  if (k->hdr.entries == 0) {
    fc.position |= kAtStart | kAtEnd | kNextInPlace | kPrevInPlace;
    fc.position_record = 0;
    fc.node = k->hdr.root;
    fc.index = 0;
    k->entry_value = build_key_value(*k, fc.record());
    k->entry_record = 0;
    return;
  }
  if (b == kOmitted) {
    fc.position |= kFromEnds | kNextInPlace | kPrevInPlace;
    return;
  }
  if (second != nullptr) {  // SET(key, key [, n])
    const uint32_t rec = c == kOmitted ? 0 : static_cast<uint32_t>(get_long(c));
    k->entry_value = build_key_value(*k, fc.record());
    k->entry_record = rec;
    const Search s = find_position(*k, k->entry_value, rec);
    if (s.result == Found::kPastLast) {
      fc.position |= kAtEnd | kPrevInPlace;
      const Search last = find_last(*k);
      set_key_position(fc, last);
      fc.position_record = last.pointer;
      return;
    }
    set_key_position(fc, s);
    fc.position_record = s.pointer;
    fc.position |= kNextInPlace;
    // Without an exact match, index 0 of the key's first node means the value sorts before the
    // whole key: 5 against 10 and 20 lands on 10, at the start.
    if (s.result == Found::kExact)
      fc.position |= kPrevInPlace;
    else if (s.index == 0 && find_first(*k).node == s.node)
      fc.position |= kAtStart;
    return;
  }
  // SET(key, n)
  int64_t n = get_long(b);
  if (n > static_cast<int64_t>(k->hdr.entries)) {
    n = k->hdr.entries;
    fc.position |= kAtEnd;
  } else if (n <= 0) {
    n = 1;
    fc.position |= kAtStart;
  }
  Search s;
  fc.position |= kNextInPlace;
  if (find_ordinal(*k, static_cast<uint32_t>(n), &s)) {
    set_key_position(fc, s);
    take_entry(fc, *k);
    fc.position |= kPrevInPlace;
  }
}

void SKIP(Operand file, Operand count) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN SKIP");
  fc.last_operation = kLastSkip;
  const int32_t n = get_long(count);
  // A closed file or a count of zero leaves the place and its flags as they were.
  if (!fc.is_open() || n == 0) return;
  HeaderGuard guard{fc};
  KeyControl* k = access_key(fc);
  refresh_for_statement(fc, k, false, true);
  const bool changed = changed_since_noted(fc);
  const bool empty = k ? k->hdr.entries == 0 : fc.hdr.last_live == 0;
  if (empty) {
    fc.position |= kAtStart | kAtEnd;
    return;
  }
  const bool from_ends = fc.position & kFromEnds;
  fc.position &= static_cast<uint16_t>(~(kAtStart | kAtEnd | kPrevInPlace | kNextInPlace | kFromEnds));
  int32_t steps = n > 0 ? n : -n;

  if (k == nullptr) {
    // Record order: deleted records are passed without counting; the walk stays
    // within the live records and stops on the first or last of them.
    uint32_t pos = fc.position_record;
    if (n > 0) {
      // Landing on the first live record uses up one step: after SET(file), with records 1 to 10
      // all live, SKIP(file, 3) stands on 3. Going backward, the last live record is only the
      // starting point and costs no step.
      if (from_ends) {
        pos = fc.hdr.first_live;
        --steps;
      }
      while (steps > 0 && pos < fc.hdr.last_live) {
        ++pos;
        if (!(read_status(fc, pos) & kStatusDeleted)) --steps;
      }
      // SET may have left the place in a slot beyond the last live record, so this also brings
      // such a place back.
      if (pos >= fc.hdr.last_live) {
        pos = fc.hdr.last_live;
        fc.position |= kAtEnd;
      }
    } else {
      if (from_ends) pos = fc.hdr.last_live;
      while (steps > 0 && pos > fc.hdr.first_live) {
        --pos;
        if (!(read_status(fc, pos) & kStatusDeleted)) --steps;
      }
      if (pos <= fc.hdr.first_live) {
        pos = fc.hdr.first_live;
        fc.position |= kAtStart;
      }
    }
    fc.position_record = pos;
    return;
  }

  if (from_ends) {
    const Search s = n > 0 ? find_first(*k) : find_last(*k);
    set_key_position(fc, s);
    if (n > 0) --steps;
  } else if (changed || (fc.hold & kKeyMoved)) {
    // The tree may have changed under the node and index, so the entry is looked up again. If the
    // search runs past the last entry, the place is that last entry and a forward skip has nowhere
    // to go.
    if (refind(fc, *k) == Found::kPastLast) {
      set_key_position(fc, find_last(*k));
      if (n > 0) steps = 0;
    }
  }
  fc.hold &= static_cast<uint8_t>(~(kJustSet | kKeyMoved));
  while (steps > 0) {
    if (!(n > 0 ? step_next(*k, &fc.node, &fc.index) : step_previous(*k, &fc.node, &fc.index))) break;
    --steps;
  }
  const uint32_t rec = take_entry(fc, *k);
  // The ends are told by record number from the key's header, so a key with a single entry is at
  // both.
  if (rec == k->hdr.last_record) fc.position |= kAtEnd;
  if (rec == k->hdr.first_record) fc.position |= kAtStart;
}

namespace {
bool at_flag(Operand file, const char* text, uint16_t flag) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, text);
  // A closed file, like an empty one, is at both ends, so a loop that reads until the end stops at
  // once.
  if (!fc.is_open()) return true;
  if (fc.shared() && !header_unchanged(fc)) refresh_header(fc, false, true);
  if (fc.hdr.last_live == 0) return true;
  return fc.position & flag;
}
}  // namespace

bool IS_EOF(Operand file) { return at_flag(file, "ERROR IN EOF", kAtEnd); }
bool IS_BOF(Operand file) { return at_flag(file, "ERROR IN BOF", kAtStart); }

// Gives the current record's number for a file, or its place in the key's order for a key, which
// has to be worked out from the tree. With no current record the answer is 0.
int32_t POINTER(Operand file_or_key) {
  set_error(kErrNone);
  KeyControl* k = nullptr;
  FileControl& fc = file_of(file_or_key, "ERROR IN POINTER", &k);
  if (!fc.is_open() || !(fc.position & kCurrent)) return 0;
  if (k == nullptr) return static_cast<int32_t>(fc.current_record);
  HeaderGuard guard{fc};
  refresh_for_statement(fc, k, false, true);
  return static_cast<int32_t>(ordinal_of_record(*k, fc.current_record));
}

}  // namespace tagset::files
