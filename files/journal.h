// The journal of one data file (layout in files/journal_format.h): opening it,
// appending a change and marking it applied, reading what it holds, and emptying it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "files/file_control.h"
#include "files/journal_format.h"

namespace tagset::files {

struct JournalWrite {
  uint8_t file = 0;  // 0 the data file, n the key file of key n
  uint64_t offset = 0;
  std::vector<uint8_t> bytes;
};

struct JournalRecord {
  uint8_t op = 0;
  uint32_t record = 0;
  uint32_t stamp_before = 0;  // the data file's change stamp when the change began
  std::vector<JournalWrite> writes;
  uint64_t generation = 0;
  uint32_t sequence = 0;
  bool applied = false;
  uint64_t at = 0, length = 0;  // where it lies in the journal
};

std::vector<uint8_t> encode_record(const JournalRecord& r);
// Decodes the record that starts at p[0] (n bytes available); false when the bytes
// are not one whole record.
bool decode_record(const uint8_t* p, size_t n, JournalRecord* out);

// Opens the journal beside the data file of `fc` in the data file's share mode,
// making it when there is none. Without one (a folder that takes no new file) the
// file works on, its changes synced straight into the data and key files.
void open_journal(FileControl& fc);
void close_journal(FileControl& fc);
bool has_journal(const FileControl& fc);

// Follows the journal from where this station last saw its end (from the start after
// a checkpoint): true when its last change is finished (or it holds none). Notes
// where the next record goes. `seen` (when given) is shown each record read, in order.
bool journal_tail_finished(FileControl& fc, const std::function<void(const JournalRecord&)>& seen = {});
// The journal's whole records of its generation, in order, and its header (a fresh
// one when it has none). *cut_short: its last change is not finished.
std::vector<JournalRecord> read_journal(FileControl& fc, JournalHeader* header, bool* cut_short);
JournalHeader read_journal_header(FileControl& fc);
// Appends the record and syncs the journal; a failure is raised (nothing appended).
void append_record(FileControl& fc, JournalRecord& r);
// Marks the record (not synced): its change is in the files.
void mark_applied(FileControl& fc, const JournalRecord& r);
// Takes back the last record, which will not be applied.
void cancel_record(FileControl& fc, const JournalRecord& r);
// Whether the records can be the changes of the data file whose header now has the
// change stamp `stamp`: it is one they begin from or leave behind.
bool journal_belongs(const std::vector<JournalRecord>& records, uint32_t stamp);
// Empties the journal: its header written with the next generation, synced.
void reset_journal(FileControl& fc, JournalHeader header);

}  // namespace tagset::files
