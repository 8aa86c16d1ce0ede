#include "files/sharing.h"

#include "core/break_poll.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/recovery.h"

namespace tagset::files {

namespace {
constexpr const char* kHeldMessage = "RECORD HELD BY ANOTHER STATION - WAITING";
}

void refresh_for_statement(FileControl& fc, KeyControl* key, bool all_keys, bool reading) {
  if (!fc.shared()) {
    revalidate_alone(fc);
    return;
  }
  // A transaction holds the lock whole from its start: nothing but its own changes,
  // which the copies take as they are made, can have moved since.
  if (in_transaction(fc) && fc.writer_locked) return;
  // A read that takes or gives up a hold writes its mark: that takes the lock whole.
  refresh_header(fc, true, reading && !(fc.hold & (kHoldPending | kHolding)));
  finish_left_change(fc);
  for (KeyControl& k : fc.keys)
    if (k.handle >= 0 && (all_keys || &k == key)) refresh_key(k);
}

void finish_left_change(FileControl& fc) {
  if (fc.header_shared && has_journal(fc) && !fc.change && fc.hdr.stamp() != fc.journal.checked_stamp) {
    // The stamp moved: the last change must be finished. When it is not, its writer is
    // gone (no station writes while this one holds the lock), and finishing it writes.
    if (journal_tail_finished(fc)) {
      fc.journal.checked_stamp = fc.hdr.stamp();
      return;
    }
    lock_header(fc);
    refresh_header(fc, true);
  }
  recover_if_unfinished(fc);
}

bool changed_since_noted(FileControl& fc) {
  if (!fc.shared() || fc.hdr.stamp() == fc.stamp_at_set) return false;
  fc.stamp_at_set = fc.hdr.stamp();
  return true;
}

void drop_own_hold(FileControl& fc) {
  if ((fc.hold & kHolding) && fc.current_record) set_hold_mark(fc, fc.current_record, false);
  fc.hold &= static_cast<uint8_t>(~kHolding);
}

bool take_pending_hold(FileControl& fc, int32_t* limit_tenths) {
  if (!(fc.hold & kHoldPending)) return false;
  fc.hold &= static_cast<uint8_t>(~kHoldPending);
  *limit_tenths = fc.hold_seconds < 0 ? -1 : fc.hold_seconds * 10;
  return true;
}

// The time limit counts from the first pass. The stale timer restarts whenever the
// record's hold mark or the file's change stamp moves, so only a station that has
// gone quiet for the whole stale time-out loses its hold; a station that has ended
// loses it at once.
bool HoldWait::pass(FileControl& fc, KeyControl* key, uint32_t record, int32_t limit_tenths) {
  platform::Clock& clock = *rt().platform().clock;
  const uint64_t now = clock.monotonic_ms();
  const uint8_t status = fc.prefix[0];
  if (!started_) {
    started_ = true;
    limit_start_ = stale_start_ = now;
    seen_stamp_ = fc.hdr.stamp();
    seen_status_ = status;
  } else {
    if (limit_tenths >= 0 && now - limit_start_ >= static_cast<uint64_t>(limit_tenths) * 100) return false;
    const int32_t stale = table().stale_tenths;
    if (fc.hdr.stamp() != seen_stamp_ || status != seen_status_) {
      seen_stamp_ = fc.hdr.stamp();
      seen_status_ = status;
      stale_start_ = now;
    } else if (stale > 0 && now - stale_start_ >= static_cast<uint64_t>(stale) * 100) {
      set_hold_mark(fc, record, false);
      stale_start_ = now;
      if (fc.shared()) refresh_for_statement(fc, key, false);
      return true;
    }
  }
  if (holder_gone(fc, record)) {
    // The station that marked it has ended (its lock for the record went with it).
    set_hold_mark(fc, record, false);
    return true;
  }
  unlock_header(fc);
  if (!told_ && rt().ui.wait_line) {
    told_ = true;
    rt().ui.wait_line(kHeldMessage);
  }
  poll_break_while_waiting();
  clock.sleep_ms(table().hold_pause_ms);
  refresh_for_statement(fc, key, false);
  return true;
}

HoldWait::~HoldWait() {
  // Not once the program has ended (the terminal is given back by then).
  if (told_ && rt().ui.wait_line && !rt().exit_steps_done()) rt().ui.wait_line("");
}

int key_index(const FileControl& fc, const KeyControl* k) {
  for (size_t i = 0; i < fc.keys.size(); ++i)
    if (&fc.keys[i] == k) return static_cast<int>(i);
  return -1;
}

}  // namespace tagset::files
