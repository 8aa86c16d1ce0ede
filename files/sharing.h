// Steps that several file statements share: refreshing a shared file under the
// header lock, noticing changes by other stations, and holding records.
#pragma once
#include <cstdint>

#include "files/file_control.h"

namespace tagset::files {

// Shared files: refresh the header under the header lock (kept until the
// statement's HeaderGuard ends) and the key headers of `key`, or of every key.
// `reading`: the statement only reads, and takes the lock shared with other readers
// (whole when it takes or gives up a hold, or finishes a change a station left).
void refresh_for_statement(FileControl& fc, KeyControl* key, bool all_keys, bool reading = false);
// Under the header lock, shared or whole, after the header was read: a change that a
// station left half done (it is gone) is finished, under the whole lock.
void finish_left_change(FileControl& fc);
// True when another station changed a shared file since the stamp was noted; notes it.
bool changed_since_noted(FileControl& fc);
// Clears this station's hold mark on the current record, if it holds it.
void drop_own_hold(FileControl& fc);
// Takes a pending HOLD: true when one was pending; *limit_tenths -1 for no limit.
bool take_pending_hold(FileControl& fc, int32_t* limit_tenths);

// One wait for a record another station holds, across passes of a read. While it
// waits the bottom row says so; the row is put back when the wait ends.
class HoldWait {
 public:
  HoldWait() = default;
  ~HoldWait();
  HoldWait(const HoldWait&) = delete;
  HoldWait& operator=(const HoldWait&) = delete;

  // Called when the record read carries a hold mark and a HOLD is pending. Returns
  // false when the time limit has passed (error 43); true after pausing and
  // refreshing, when the read should be tried again.
  bool pass(FileControl& fc, KeyControl* key, uint32_t record, int32_t limit_tenths);

 private:
  bool started_ = false;
  bool told_ = false;  // the bottom row says that the read waits
  uint64_t limit_start_ = 0, stale_start_ = 0;
  uint32_t seen_stamp_ = 0;
  uint8_t seen_status_ = 0;
};

int key_index(const FileControl& fc, const KeyControl* k);

}  // namespace tagset::files
