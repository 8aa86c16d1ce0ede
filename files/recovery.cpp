// Recovery: the journal's records replayed into the data and key files, a torn key
// tree rebuilt in place, the change stamp moved so that every station's copies go
// stale, and the journal emptied. Everything happens under the header lock (or with
// the file open alone), into the files other stations have open.
#include "files/recovery.h"

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/stamp.h"

namespace tagset::files {

namespace {

// Key files the station does not have open (BUILD opens a file without them) are
// opened for the recovery, in the data file's share mode, and closed after it.
class RecoveryKeys {
 public:
  explicit RecoveryKeys(FileControl& fc) : fc_(fc) {
    const platform::Share share = fc.shared() ? platform::Share::kDenyNone : platform::Share::kDenyWrite;
    for (KeyControl& k : fc.keys) {
      if (k.is_index() || k.handle >= 0) continue;
      k.path = key_file_name(fc.path, k);
      platform::Handle h = -1;
      if (fs().open(k.path, platform::Access::kReadWrite, share, &h) != 0) continue;  // gone: rebuilt at the open
      k.handle = h;
      opened_.push_back(&k);
    }
  }
  ~RecoveryKeys() {
    for (KeyControl* k : opened_) {
      fs().close(k->handle);
      k->handle = -1;
    }
  }
  RecoveryKeys(const RecoveryKeys&) = delete;
  RecoveryKeys& operator=(const RecoveryKeys&) = delete;

 private:
  FileControl& fc_;
  std::vector<KeyControl*> opened_;
};

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void notice(const std::string& text) {
  if (rt().ui.file_notice) rt().ui.file_notice(text);
}

void sync_all(FileControl& fc) {
  if (platform::DosError e = fs().sync(fc.handle)) raise_dos(fc.path, e, fc.handle);
  for (KeyControl& k : fc.keys)
    if (k.handle >= 0)
      if (platform::DosError e = fs().sync(k.handle)) raise_dos(k.path, e, k.handle);
}

// The header and the key headers as the files have them now.
void reload(FileControl& fc) {
  const DataHeader h = read_header(fc, false, true);
  fc.hdr = h;
  for (KeyControl& k : fc.keys)
    if (k.handle >= 0 && !k.is_index()) refresh_key(k);
}

void note_recovery(JournalHeader& h, const JournalRecord* last) {
  const Stamp now = stamp_of(rt().platform().clock->now());
  ++h.recoveries;
  h.recovery_date = now.date;
  h.recovery_time = now.time;
  h.recovery_op = last ? last->op : 0;
  h.recovery_record = last ? last->record : 0;
}

// Replays every whole record of the journal, rebuilds what is torn, and empties it.
void recover(FileControl& fc) {
  RecoveryKeys keys(fc);
  JournalHeader header;
  bool cut_short = false;
  std::vector<JournalRecord> records = read_journal(fc, &header, &cut_short);
  // The data file's layout (data offset, record length) is needed to keep hold marks.
  fc.hdr = read_header(fc, false, true);
  if (!journal_belongs(records, fc.hdr.stamp())) {
    // Changes of an earlier file of this name: nothing of them may reach this one.
    notice("SETTING ASIDE " + base_name(fc.journal.path) + ": IT HOLDS CHANGES OF ANOTHER " + base_name(fc.path));
    records.clear();
    cut_short = false;
  }
  if (cut_short) notice("RECOVERING " + base_name(fc.path) + " AFTER A CRASH");
  const std::vector<platform::Handle> handles = change_handles(fc);
  bool changed = false;
  std::vector<uint8_t> rebuild;  // key numbers whose rebuild was cut short
  for (size_t i = 0; i < records.size(); ++i) {
    const JournalRecord& r = records[i];
    if (r.op == kOpRebuildKey) {
      rebuild.push_back(static_cast<uint8_t>(r.record));
      continue;
    }
    platform::DosError failed = 0;
    changed = apply_record(fc, r, handles, true, &failed) || changed;
    if (failed) {
      // The disk is full. A last change that was never applied is left out whole;
      // anything else must wait for room.
      if (i + 1 == records.size() && cut_short) break;
      raise_dos(fc.path, failed, fc.handle);
    }
  }
  const JournalRecord* last = records.empty() ? nullptr : &records.back();
  if (changed && !cut_short) notice("RECOVERING " + base_name(fc.path) + " AFTER A POWER CUT");
  // The files hold every change of the journal, on the disk, before it is emptied;
  // only then does the change stamp move (a stamp the records do not know would
  // make the next station set an unfinished journal aside).
  sync_all(fc);
  if (cut_short || changed) note_recovery(header, last);
  reset_journal(fc, header);
  if (changed) {
    fc.hdr = read_header(fc, false, true);
    stamp_change(fc);
    write_header(fc);
    if (platform::DosError e = fs().sync(fc.handle)) raise_dos(fc.path, e, fc.handle);
  }
  if (changed || !rebuild.empty()) {
    // A tree the replay could not make whole (or whose rebuild a crash cut short) is
    // built again from the records, in place, journaled as a rebuild first.
    for (KeyControl& k : fc.keys) {
      if (k.is_index() || k.handle < 0) continue;
      const bool cut = std::find(rebuild.begin(), rebuild.end(), k.number) != rebuild.end();
      if (!cut && key_tree_sound(k)) continue;
      notice("REBUILDING KEY FILES FOR " + base_name(fc.path) + " AFTER A CRASH");
      JournalRecord r;
      r.op = kOpRebuildKey;
      r.record = k.number;
      r.stamp_before = fc.hdr.stamp();
      append_record(fc, r);
      rebuild_key_in_place(fc, k);
      header.generation = fc.journal.generation;
      reset_journal(fc, header);
      fc.hdr = read_header(fc, false, true);
      stamp_change(fc);
      write_header(fc);
      if (platform::DosError e = fs().sync(fc.handle)) raise_dos(fc.path, e, fc.handle);
    }
  }
  drop_kept(fc);
  reload(fc);
  fc.journal.checked_stamp = fc.hdr.stamp();
}

}  // namespace

void finish_journal_tail(FileControl& fc) {
  if (!has_journal(fc) || fc.read_only()) return;
  if (!journal_tail_finished(fc)) recover(fc);
  fc.journal.checked_stamp = fc.hdr.stamp();
}

void recover_if_unfinished(FileControl& fc) {
  if (!has_journal(fc) || !fc.locking() || fc.change) return;
  if (fc.hdr.stamp() == fc.journal.checked_stamp) return;
  finish_journal_tail(fc);
}

void recover_at_open(FileControl& fc) {
  if (!has_journal(fc)) return;
  JournalHeader header;
  bool cut_short = false;
  if (!read_journal(fc, &header, &cut_short).empty() || cut_short) recover(fc);
  fc.journal.checked_stamp = fc.hdr.stamp();
}

void checkpoint(FileControl& fc) {
  if (!has_journal(fc) || fc.journal.abandoned || fc.change) return;
  finish_journal_tail(fc);
  if (fc.journal.sequence == 0) return;
  sync_all(fc);
  JournalHeader header = read_journal_header(fc);
  header.generation = fc.journal.generation;
  reset_journal(fc, header);
}

}  // namespace tagset::files
