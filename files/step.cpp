// NEXT and PREVIOUS: one step of the walk in record or key order, from what the
// station keeps when it can, else under the header lock, waiting out other stations'
// holds when a HOLD is pending.
#include <algorithm>

#include "core/errors.h"
#include "files/internal.h"
#include "files/key_position.h"
#include "files/sharing.h"
#include "files/statements.h"
#include "platform/bytes.h"

namespace tagset::files {

namespace {

// While the walk is in a leaf, the records of the leaf's entries further on are read
// with the one asked for: the steps to them then need neither the lock nor the disk.
void keep_leaf_records(FileControl& fc, KeyControl& k, bool forward) {
  const uint8_t* leaf = kept_node(k, fc.node);
  if (leaf == nullptr) return;
  const unsigned count = leaf[0];
  uint32_t numbers[256];
  size_t n = 0;
  for (unsigned i = forward ? fc.index + 1 : 0; i < (forward ? count : std::min(fc.index, count)); ++i)
    numbers[n++] = get_u32(leaf + kNodeHead + i * k.entry_size());
  keep_records(fc, numbers, n);
}

// One step of NEXT or PREVIOUS in key order taken from what the station keeps, when
// the file is unchanged since it was kept and the step is a plain one (no HOLD, no
// hold of this station's, no position to find again): the outcome of the whole
// statement, with no lock taken. False when the statement must run in full.
bool step_kept(FileControl& fc, KeyControl* k, bool forward) {
  const uint16_t in_place = forward ? kNextInPlace : kPrevInPlace;
  if (k == nullptr || !fc.shared() || !k->header_kept || fc.hdr.record_slots == 0 ||
      fc.hdr.stamp() != fc.stamp_at_set || (fc.position & (kFromEnds | in_place)) ||
      (fc.hold & (kHoldPending | kHolding | kKeyMoved | kJustSet)))
    return false;
  if (!header_unchanged(fc)) return false;
  const uint8_t* leaf = kept_node(*k, fc.node);
  if (leaf == nullptr) return false;
  uint32_t node = fc.node;
  unsigned index = fc.index;
  if (forward && index + 1u < leaf[0]) {
    ++index;
  } else if (!forward && std::min<unsigned>(index, leaf[0]) > 0) {
    index = std::min<unsigned>(index, leaf[0]) - 1;
  } else {
    // On to the neighbouring leaf, when it is kept, holds entries and links back.
    const uint32_t next = get_u32(leaf + (forward ? 1 : 5));
    const uint8_t* other = next ? kept_node(*k, next) : nullptr;
    if (other == nullptr || other[0] == 0 || get_u32(other + (forward ? 5 : 1)) != node) return false;
    node = next;
    index = forward ? 0 : other[0] - 1u;
    leaf = other;
  }
  const uint8_t* entry = leaf + kNodeHead + index * k->entry_size();
  const uint32_t rec = get_u32(entry);
  if (rec == 0 || rec > fc.hdr.record_slots) return false;
  const uint8_t* kept = kept_record(fc, rec);
  if (kept == nullptr || (kept[0] & kStatusDeleted)) return false;

  fc.position &= static_cast<uint16_t>(~(kAtStart | kAtEnd | kCurrent | (forward ? kPrevInPlace : kNextInPlace)));
  fc.node = node;
  fc.index = index;
  k->entry_value.assign(entry + 4, entry + 4 + k->length);
  k->entry_record = rec;
  fc.position_record = rec;
  take_record(fc, kept);
  if (rec == (forward ? k->hdr.last_record : k->hdr.first_record)) fc.position |= forward ? kAtEnd : kAtStart;
  fc.position |= kCurrent;
  fc.current_record = rec;
  return true;
}

// One NEXT or PREVIOUS under way: the file, its access key (none in record order),
// the direction, and what the statement found when it began.
struct Walk {
  Walk(FileControl& file, KeyControl* key, bool forwards)
      : fc(file),
        k(key),
        forward(forwards),
        in_place(forwards ? kNextInPlace : kPrevInPlace),
        other_in_place(forwards ? kPrevInPlace : kNextInPlace),
        end_flag(forwards ? kAtEnd : kAtStart) {}

  FileControl& fc;
  KeyControl* const k;
  const bool forward;
  const uint16_t in_place;        // the flag that reads the positioned record in place
  const uint16_t other_in_place;  // the same for the other direction
  const uint16_t end_flag;        // kAtEnd forward, kAtStart backward
  bool changed = false;           // the file changed since the position was noted
  bool holding = false;           // a HOLD is pending: the record read is held
  int32_t limit = -1;             // the HOLD's time limit
  uint32_t candidate = 0;         // the record to read next
};

// Record order: the next record number. True when it runs off either end.
bool find_in_record_order(Walk& w) {
  FileControl& fc = w.fc;
  if (fc.position & kFromEnds) {
    fc.position &= static_cast<uint16_t>(~(kFromEnds | w.in_place));
    w.candidate = w.forward ? 1 : fc.hdr.last_live;
  } else if (fc.position & w.in_place) {
    fc.position &= static_cast<uint16_t>(~w.in_place);
    w.candidate = fc.position_record;
  } else {
    w.candidate = w.forward ? fc.position_record + 1 : fc.position_record - 1;
  }
  const bool at_end = w.candidate < 1 || w.candidate > fc.hdr.record_slots;
  if (at_end && w.candidate > fc.hdr.record_slots) fc.position |= kPrevInPlace;
  if (at_end && w.candidate < 1) fc.position |= kNextInPlace;
  return at_end;
}

// Takes the entry at the key-order position as the candidate; an entry for a record
// the data file does not have means the key file is damaged.
void take_candidate(Walk& w) {
  w.candidate = take_entry(w.fc, *w.k);
  if (w.candidate == 0 || w.candidate > w.fc.hdr.record_slots) raise(w.k->path, kErrInvalidKeyFile, w.k->handle);
}

// Key order after a SET to either end: the first or the last entry. True when the
// key has none.
bool find_from_ends(Walk& w) {
  FileControl& fc = w.fc;
  fc.position &= static_cast<uint16_t>(~(kFromEnds | kNextInPlace | kPrevInPlace));
  fc.hold &= static_cast<uint8_t>(~(kKeyMoved | kJustSet));
  const Search s = w.forward ? find_first(*w.k) : find_last(*w.k);
  if (s.result != Found::kExact) return true;
  set_key_position(fc, s);
  take_candidate(w);
  return false;
}

// Key order, when the file changed or the key moved since the position was noted: the
// position is found again from the entry buffer. True when that ends the walk.
bool find_again(Walk& w) {
  FileControl& fc = w.fc;
  const bool just_set = fc.hold & kJustSet;
  const Found result = refind(fc, *w.k);
  w.changed = false;
  if (w.forward) {
    // A re-find past the last entry ends the walk.
    if (result == Found::kPastLast) {
      fc.position |= kPrevInPlace;
      const Search last = find_last(*w.k);
      if (last.result == Found::kExact) set_key_position(fc, last);
      return true;
    }
    // The entry found follows the one read last: it is the next one. Found exactly,
    // the entry is the one read last: NEXT steps past it, unless a PREVIOUS that ran
    // off the front left it to be read again.
    if (just_set || result != Found::kExact) fc.position |= kNextInPlace;
  } else {
    // The entry found is the one read last or the one after it: PREVIOUS steps back
    // from it, and reads it in place only when found exactly where a SET or a NEXT
    // that ran off the end left it to be read.
    if (result != Found::kExact) fc.position &= static_cast<uint16_t>(~kPrevInPlace);
  }
  return false;
}

// Key order: the entry in place or the one a step away. True when it runs off the end.
bool find_in_key_order(Walk& w) {
  FileControl& fc = w.fc;
  KeyControl& k = *w.k;
  bool at_end = false;
  if (w.changed || (fc.hold & kKeyMoved)) at_end = find_again(w);
  fc.hold &= static_cast<uint8_t>(~kJustSet);
  if (at_end) return true;
  if (fc.position & w.in_place) {
    fc.position &= static_cast<uint16_t>(~w.in_place);
    // A position after the last entry of its node has nothing to read in place.
    if (entry_at(k, fc.node, fc.index, nullptr) == 0) at_end = w.forward || !step_previous(k, &fc.node, &fc.index);
  } else {
    at_end = w.forward ? !step_next(k, &fc.node, &fc.index) : !step_previous(k, &fc.node, &fc.index);
  }
  if (at_end) {
    fc.position |= w.other_in_place;
    return true;
  }
  take_candidate(w);
  return false;
}

// Finds the next record to read. False when the walk has run off the end: then the
// end is flagged and the error set.
bool find_candidate(Walk& w) {
  FileControl& fc = w.fc;
  const bool at_end = w.k == nullptr              ? find_in_record_order(w)
                      : (fc.position & kFromEnds) ? find_from_ends(w)
                                                  : find_in_key_order(w);
  if (!at_end && w.candidate <= fc.hdr.record_slots) return true;
  if (w.k && w.candidate > fc.hdr.record_slots) fc.position |= w.other_in_place;
  fc.position |= w.end_flag;
  set_error(kErrRecordNotAvailable);
  return false;
}

enum class Read {
  kTaken,    // the candidate is the record read
  kOnward,   // it is gone or moved: on to the next candidate
  kAgain,    // another station held it and the wait is over: read it again
  kTimedOut, // the HOLD's time limit passed while another station held it
};

// Reads the candidate, and when a HOLD is pending waits while another station holds it.
Read read_candidate(Walk& w, HoldWait& wait) {
  FileControl& fc = w.fc;
  if (!read_record(fc, w.candidate, w.holding)) {
    // Deleted: on to the next candidate. In key order the record can only have gone
    // while this walk waited for it, and the tree may have changed with it: the
    // position is then found again from the entry buffer.
    if (w.k == nullptr)
      fc.position_record = w.candidate;
    else
      w.changed = changed_since_noted(fc);
    return Read::kOnward;
  }
  if (!w.holding || !(fc.prefix[0] & kStatusHeld)) return Read::kTaken;
  if (!wait.pass(fc, w.k, w.candidate, w.limit)) return Read::kTimedOut;
  // Other stations may have changed the tree meanwhile: the candidate stands only
  // while its entry is where it was; else the walk goes on from there.
  if (w.k != nullptr && changed_since_noted(fc) && refind(fc, *w.k) != Found::kExact) {
    w.changed = true;
    return Read::kOnward;
  }
  return Read::kAgain;
}

// Makes the record read the current one: the end flag on the last, the hold mark set,
// or the leaf's further records kept.
void finish_candidate(Walk& w) {
  FileControl& fc = w.fc;
  const uint32_t candidate = w.candidate;
  if (w.k == nullptr) {
    fc.position_record = candidate;
    if (candidate == (w.forward ? fc.hdr.last_live : fc.hdr.first_live)) fc.position |= w.end_flag;
  } else {
    if (candidate == (w.forward ? w.k->hdr.last_record : w.k->hdr.first_record)) fc.position |= w.end_flag;
  }
  fc.position |= kCurrent;
  fc.position &= static_cast<uint16_t>(~w.in_place);
  fc.current_record = candidate;
  if (w.holding) {
    set_hold_mark(fc, candidate, true);
    fc.hold |= kHolding;
  } else if (w.k != nullptr) {
    keep_leaf_records(fc, *w.k, w.forward);
  }
}

// NEXT (forward) and PREVIOUS.
void step(Operand file, bool forward) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, forward ? "ERROR IN NEXT" : "ERROR IN PREVIOUS");
  fc.last_operation = forward ? kLastNext : kLastPrevious;
  if (!fc.is_open()) {
    fc.position |= forward ? kAtEnd : kAtStart;
    set_error(kErrRecordNotAvailable);
    return;
  }
  KeyControl* k = access_key(fc);
  if (step_kept(fc, k, forward)) return;
  HeaderGuard guard{fc};
  refresh_for_statement(fc, k, false, true);
  Walk w(fc, k, forward);
  w.changed = changed_since_noted(fc);
  drop_own_hold(fc);
  w.holding = take_pending_hold(fc, &w.limit);

  if (fc.hdr.record_slots == 0) {
    fc.position |= w.end_flag;
    set_error(kErrRecordNotAvailable);
    return;
  }
  fc.position &= static_cast<uint16_t>(~(kAtStart | kAtEnd | kCurrent | w.other_in_place));
  fc.hold &= static_cast<uint8_t>(~kHolding);

  HoldWait wait;
  bool again = false;  // read the same candidate once more
  for (;;) {
    if (!again && !find_candidate(w)) return;
    const Read read = read_candidate(w, wait);
    if (read == Read::kTimedOut) {
      set_error(kErrRecordAlreadyHeld);
      return;
    }
    if (read == Read::kTaken) {
      finish_candidate(w);
      return;
    }
    again = read == Read::kAgain;
  }
}

}  // namespace

void NEXT(Operand file) { step(file, true); }
void PREVIOUS(Operand file) { step(file, false); }

}  // namespace tagset::files
