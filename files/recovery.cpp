// Recovery: the journal's records replayed into the data and key files, a torn key
// tree rebuilt in place, the change stamp moved so that every station's copies go
// stale, and the journal emptied. Everything happens under the header lock (or with
// the file open alone), into the files other stations have open.
#include "files/recovery.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/journal.h"
#include "files/journal_layout.h"
#include "files/stamp.h"

namespace tagset::files {

namespace {

// Key files the station does not have open (BUILD opens a file without them) are
// opened for the recovery, in the data file's share mode, and closed after it.
class RecoveryKeys {
 public:
  explicit RecoveryKeys(FileControl& fc) {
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

// The writes of records[0, n) as one change: where records write the same bytes, the
// later one's stand. Replayed so, records that the files already hold leave them as
// they are, although an earlier one alone would write back what a later one changed.
JournalRecord merged(const std::vector<JournalRecord>& records, size_t n) {
  std::map<std::pair<uint8_t, uint64_t>, std::vector<uint8_t>> runs;  // (file, offset) -> bytes, disjoint
  for (size_t i = 0; i < n; ++i) {
    if (records[i].op == kOpRebuildKey) continue;
    for (const JournalWrite& w : records[i].writes) {
      if (w.bytes.empty()) continue;
      uint64_t from = w.offset, to = w.offset + w.bytes.size();
      // The runs this write touches (or meets) are taken out and laid under it: the
      // one that starts before it, and those that start inside it.
      auto it = runs.upper_bound({w.file, from});
      if (it != runs.begin() && std::prev(it)->first.first == w.file) --it;
      std::vector<std::pair<uint64_t, std::vector<uint8_t>>> under;
      while (it != runs.end() && it->first.first == w.file && it->first.second < to) {
        const uint64_t end = it->first.second + it->second.size();
        if (end < from) {
          ++it;
          continue;
        }
        under.emplace_back(it->first.second, std::move(it->second));
        it = runs.erase(it);
      }
      for (const auto& [at, bytes] : under) {
        from = std::min(from, at);
        to = std::max<uint64_t>(to, at + bytes.size());
      }
      std::vector<uint8_t> run(static_cast<size_t>(to - from));
      for (const auto& [at, bytes] : under) std::copy(bytes.begin(), bytes.end(), run.begin() + static_cast<ptrdiff_t>(at - from));
      std::copy(w.bytes.begin(), w.bytes.end(), run.begin() + static_cast<ptrdiff_t>(w.offset - from));
      runs[{w.file, from}] = std::move(run);
    }
  }
  JournalRecord out;
  for (auto& [place, bytes] : runs) out.writes.push_back({place.first, place.second, std::move(bytes)});
  return out;
}

void note_recovery(JournalHeader& h, const JournalRecord* last) {
  const Stamp now = stamp_of(rt().platform().clock->now());
  ++h.recoveries;
  h.recovery_date = now.date;
  h.recovery_time = now.time;
  h.recovery_op = last ? last->op : 0;
  h.recovery_record = last ? last->record : 0;
}

// A key file whose header is neither the one the last checkpoint left (its check in
// the journal's header) nor one that a record since wrote was put there from
// elsewhere (another folder's): it is marked, and rebuilt before anyone uses it.
void mark_foreign_keys(FileControl& fc, const JournalScan& scan) {
  for (KeyControl& k : fc.keys) {
    if (k.is_index() || k.number < 1 || k.number > kJournalKeyChecks) continue;
    const uint32_t check = scan.header.key_checks[k.number - 1];
    if (check == 0) continue;  // not known (a journal of an earlier version)
    bool rebuilt = false;      // a rebuild in place since: any header may stand
    for (const JournalRecord& r : scan.records) rebuilt = rebuilt || (r.op == kOpRebuildKey && r.record == k.number);
    if (rebuilt) continue;
    if (check != kKeyMustBeRebuilt) {
      platform::Handle h = -1;
      if (fs().open(key_file_name(fc.path, k), platform::Access::kRead, platform::Share::kDenyNone, &h) != 0) continue;
      uint8_t b[kKeyHeaderSize];
      size_t got = 0;
      const bool read = fs().read_at(h, 0, b, sizeof b, &got) == 0 && got == sizeof b;
      fs().close(h);
      if (!read) continue;  // cut short: the open says it must be rebuilt
      const uint32_t now = key_header_check(b, sizeof b);
      bool known = now == check || now == scan.header.key_builds[k.number - 1];
      for (const auto* list : {&scan.records, &scan.lost})  // (those lost may have reached the files)
        for (const JournalRecord& r : *list)
          for (const JournalWrite& w : r.writes)
            known = known || (w.file == k.number && w.offset == 0 && w.bytes.size() >= kKeyHeaderSize &&
                              key_header_check(w.bytes.data(), kKeyHeaderSize) == now);
      if (known) continue;
      notice(base_name(key_file_name(fc.path, k)) + " IS NOT THE KEY FILE OF THIS " + base_name(fc.path) +
             ": IT IS BUILT AGAIN");
    }
    k.foreign = true;
  }
}

// Replays the journal's whole records, rebuilds what is torn, and empties it. A
// journal that holds another file's changes, or changes that write outside the files,
// or that is damaged, is copied aside first (what of it can be replayed is). A replay
// that fails (a full disk, any write error) leaves the journal as it was and stops:
// the next station to open the file, once there is room, finishes it.
void recover(FileControl& fc, JournalScan scan) {
  // Should the recovery stop (a full disk, a journal refused), the file is closed
  // without a checkpoint: the journal stays for the next station.
  fc.journal.abandoned = true;
  RecoveryKeys keys(fc);
  // The data file's layout (data offset, record length) is needed to keep hold marks.
  fc.hdr = read_header(fc, false, true);
  const std::string journal = base_name(fc.journal.path), data = base_name(fc.path);
  if (scan.end == JournalEnd::kTooLarge)
    raise_message(fc.journal.path, "THE JOURNAL HOLDS FAR MORE CHANGES THAN A CHECKPOINT LEAVES IN IT");
  std::vector<JournalRecord>& records = scan.records;
  std::vector<JournalRecord>& lost = scan.lost;  // records that cannot be replayed
  const std::vector<platform::Handle> handles = change_handles(fc);
  std::string aside;  // why the journal is set aside
  bool damaged = false;
  const uint64_t identity = fs().identity(fc.handle);
  const uint32_t stamp = fc.hdr.stamp();
  if (!records.empty() && ((scan.header.identity != 0 && identity != 0 && scan.header.identity != identity) ||
                           !journal_belongs(scan, stamp))) {
    // Changes of an earlier file of this name, or of a copy: nothing of them may
    // reach this one.
    aside = "CHANGES OF ANOTHER " + data;
    records.clear();
  } else {
    if (const Outside out = first_outside(fc, records, handles); out.record < records.size()) {
      KeyControl key;  // (a key the file may not have)
      key.number = out.file;
      aside = "A CHANGE WRITES OUTSIDE " + base_name(out.file == 0 ? fc.path : key_file_name(fc.path, key));
      lost.insert(lost.begin(), records.begin() + static_cast<ptrdiff_t>(out.record), records.end());
      records.resize(out.record);
    }
    // A record that fails its checksum is the last change, cut short as it was
    // written, unless changes after it reached the files (the data file's stamp is
    // one they left): then it was damaged since, and the files are past anything the
    // records before it could give back (replaying those would undo later changes).
    const bool later = !lost.empty() && journal_leaves(lost, stamp) && !journal_leaves(records, stamp) &&
                       (records.empty() || records.front().stamp_before != stamp);
    if (later) records.clear();
    if (aside.empty() && (later || scan.end == JournalEnd::kDamaged))
      aside = "DAMAGED, " + std::to_string(lost.size()) + (lost.size() == 1 ? " CHANGE " : " CHANGES ") +
              (later ? "NOT REPLAYED" : "LOST");
    damaged = !aside.empty();
    if (scan.end == JournalEnd::kNoHeader) aside = "IT IS NO JOURNAL";
  }
  const bool cut_short = !records.empty() && !records.back().applied;
  if (cut_short) notice("RECOVERING " + data + " AFTER A CRASH");
  std::vector<uint8_t> rebuild;  // key numbers whose rebuild was cut short
  for (const JournalRecord& r : records)
    if (r.op == kOpRebuildKey) rebuild.push_back(static_cast<uint8_t>(r.record));
  platform::DosError failed = 0;
  const bool changed = apply_record(fc, merged(records, records.size()), handles, true, &failed);
  // Nothing is given up for room: the journal stays as it was, and so do the files.
  if (failed) raise_dos(fc.path, failed, fc.handle);
  const JournalRecord* last = records.empty() ? nullptr : &records.back();
  if (changed && !cut_short) notice("RECOVERING " + data + " AFTER A POWER CUT");
  // The files hold every change of the journal, on the disk, before it is emptied;
  // only then does the change stamp move (a stamp the records do not know would
  // make the next station set an unfinished journal aside).
  sync_all(fc);
  if (!aside.empty()) notice(journal + " SET ASIDE AS " + set_aside_journal(fc, scan.extent) + ": " + aside);
  JournalHeader header = scan.header;
  if (cut_short || changed) note_recovery(header, last);
  fc.journal.end = scan.end_at;  // a record cut short there is made no record
  reset_journal(fc, header);
  if (changed) {
    fc.hdr = read_header(fc, false, true);
    stamp_change(fc);
    write_header(fc);
    if (platform::DosError e = fs().sync(fc.handle)) raise_dos(fc.path, e, fc.handle);
  }
  if (changed || damaged || !rebuild.empty()) {
    // A tree the replay could not make whole (or whose rebuild a crash cut short, or
    // that changes lost to damage left half done) is built again from the records, in
    // place, journaled as a rebuild first.
    for (KeyControl& k : fc.keys) {
      if (k.is_index() || k.handle < 0) continue;
      const bool cut = std::find(rebuild.begin(), rebuild.end(), k.number) != rebuild.end();
      if (!cut && key_tree_sound(k)) continue;
      notice("REBUILDING KEY FILES FOR " + data + " AFTER A CRASH");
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
  fc.journal.abandoned = false;
}

}  // namespace

void finish_journal_tail(FileControl& fc) {
  if (!has_journal(fc) || fc.read_only()) return;
  if (!journal_tail_finished(fc)) recover(fc, read_journal(fc));
  fc.journal.checked_stamp = fc.hdr.stamp();
}

void recover_if_unfinished(FileControl& fc) {
  if (!has_journal(fc) || !fc.locking() || fc.change) return;
  if (fc.hdr.stamp() == fc.journal.checked_stamp) return;
  finish_journal_tail(fc);
}

void recover_at_open(FileControl& fc) {
  if (!has_journal(fc)) return;
  JournalScan scan = read_journal(fc);
  // The key files are checked against the journal's checks, even those of a journal
  // of another data file (a copy of the folder has the same key files: at worst a
  // sound key file is rebuilt), unless CREATE has just made the data file anew.
  if (!fc.made_now) mark_foreign_keys(fc, scan);
  const uint64_t identity = fs().identity(fc.handle);
  if (!scan.records.empty() || scan.end != JournalEnd::kClean) {
    recover(fc, std::move(scan));
  } else if (identity != 0 && scan.header.identity != identity) {
    // An empty journal of another data file (the folder was copied, or the data file
    // made anew): from now on it is this file's, so that its changes are replayed.
    reset_journal(fc, scan.header);
  }
  fc.journal.checked_stamp = fc.hdr.stamp();
}

void check_key_files(FileControl& fc) {
  if (has_journal(fc) && !fc.made_now) mark_foreign_keys(fc, read_journal(fc));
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
