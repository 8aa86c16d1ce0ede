// A change in the making: the bytes that one statement, or a transaction of several,
// writes to a data file and its key files, held in memory until the change is
// committed (files/commit.cpp). Reads of those files through read_raw see them, so
// the tree code reads back what it has just written.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "files/file_control.h"
#include "files/journal_format.h"

namespace tagset::files {

// The pending bytes of one file: ranges that neither overlap nor touch.
class PendingWrites {
 public:
  void write(uint64_t at, const uint8_t* bytes, size_t n);
  // `buf` holds the `got` bytes read from the file at `at` (of `n` asked for): the
  // pending bytes are laid over them; returns how many bytes are there now.
  size_t read(uint64_t at, uint8_t* buf, size_t n, size_t got) const;
  uint64_t end() const { return ranges_.empty() ? 0 : ranges_.rbegin()->first + ranges_.rbegin()->second.size(); }
  const std::map<uint64_t, std::vector<uint8_t>>& ranges() const { return ranges_; }

 private:
  std::map<uint64_t, std::vector<uint8_t>> ranges_;
};

struct Change {
  uint8_t op = 0;
  uint32_t record = 0;          // the record the change is about
  uint32_t statements = 0;      // the statements that joined it
  uint32_t stamp_before = 0;    // the data file's change stamp when it began
  bool transaction = false;     // begun by START_TRANSACTION: ends at COMMIT or ROLLBACK
  FileControl* file = nullptr;  // the data file it changes
  std::map<platform::Handle, PendingWrites> pending;
};

inline bool in_transaction(const FileControl& fc) { return fc.change && fc.change->transaction; }

// Begins a change of `fc`: from now on its writes are held. For a shared file the
// journal's tail is checked first, so that a change left half done by a station that
// died is finished before this one looks at anything.
void begin_change(FileControl& fc, uint8_t op, bool transaction);
// Writes the change to the journal, syncs it, then writes it to the data and key
// files; a checkpoint follows every so many changes.
void commit_change(FileControl& fc);
// Drops the change: none of its writes reach the files.
void drop_change(FileControl& fc);

// The change a statement makes: begun after the statement's own checks, dropped when
// the statement ends without committing (an error raised on the way). Inside a
// transaction the statement joins it instead, and commit() only counts it.
class ChangeScope {
 public:
  ChangeScope(FileControl& fc, uint8_t op);
  ~ChangeScope();
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;
  void commit(uint32_t record);

 private:
  FileControl& fc_;
  bool own_ = false;
};

// The bytes `fc`'s change holds for handle `h`, or nullptr.
PendingWrites* pending_for(platform::Handle h);
// The file whose change holds the writes of handle `h`, or nullptr.
FileControl* changing_file(platform::Handle h);

struct JournalRecord;
// The handles of the files a journal record names, by file number (0 the data file,
// n key n); -1 for a file that is not open.
std::vector<platform::Handle> change_handles(const FileControl& fc);
// Writes a journal record's bytes into the data and key files. What lies beyond a
// file's end goes first (on a full disk the files are cut back, *failed is set and
// nothing else changes), then the data file's header, then the rest, so that a
// station that finds the header's change stamp moved knows to look at the journal.
// With `replay` (a recovery), bytes already there are not written again and record
// images keep the hold marks the file has. Returns whether anything was written.
bool apply_record(FileControl& fc, const JournalRecord& r, const std::vector<platform::Handle>& handles, bool replay,
                  platform::DosError* failed);

}  // namespace tagset::files
