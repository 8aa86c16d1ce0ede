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

// What follows the last whole record of the journal's generation.
enum class JournalEnd : uint8_t {
  kClean,     // nothing: zeros, or records of an earlier generation
  kTorn,      // the start of a record that is not whole or fails its checksum, with
              // nothing after it: a change whose write to the journal a crash cut
              // short, so that it never was committed
  kDamaged,   // such a record with whole records of the generation after it: changes
              // that were committed and that damage to the journal took
  kNoHeader,  // the file has no journal header, yet holds more than zeros
  kTooLarge,  // the records run on past the limit (FileTable::journal_read_limit)
};

// The journal as it was read, record by record (never the whole file at once).
struct JournalScan {
  JournalHeader header;                // a fresh one when the file has none
  std::vector<JournalRecord> records;  // whole records of the header's generation, in order
  bool cut_short = false;              // the last one's change is not marked applied
  JournalEnd end = JournalEnd::kClean;
  uint64_t end_at = 0;                 // where the records end: the next one would go there
  uint64_t extent = 0;                 // how far what is worth keeping of the file reaches
  // kTorn, kDamaged: the record that is not whole, then those after it (of the first,
  // only what can be made out of it).
  std::vector<JournalRecord> lost;
};

std::vector<uint8_t> encode_record(const JournalRecord& r);
// Decodes the record that starts at p[0] (n bytes available); false when the bytes
// are not one whole record (without `verify`, its checksum is not looked at).
bool decode_record(const uint8_t* p, size_t n, JournalRecord* out, bool verify = true);

// Opens the journal beside the data file of `fc` in the data file's share mode,
// making it when there is none (with the data file's group and permissions). A
// journal that cannot be opened for reading and writing, or made, or that is no
// regular file (a folder, a link, a FIFO, a device) stops the program with a message
// naming it and why: no change is ever made without one. A file opened read-only
// changes nothing and has none; a change that its journal holds unfinished is told of.
void open_journal(FileControl& fc);
void close_journal(FileControl& fc);
bool has_journal(const FileControl& fc);

// Follows the journal from where this station last saw its end (from the start after
// a checkpoint): true when its last change is finished (or it holds none). Notes
// where the next record goes. `seen` (when given) is shown each record read, in order.
bool journal_tail_finished(FileControl& fc, const std::function<void(const JournalRecord&)>& seen = {});
// Reads the journal: its header, its records, what follows them. Each record's length
// is checked against the file before it is read.
JournalScan read_journal(FileControl& fc);
JournalHeader read_journal_header(FileControl& fc);
// Copies the journal's first `extent` bytes to the first free name of NAMES.JNL.1 to
// NAMES.JNL.99 (the data file's group and permissions) and syncs it; returns the name
// without its folder. A copy that cannot be made stops the program: nothing of the
// journal is dropped unkept.
std::string set_aside_journal(FileControl& fc, uint64_t extent);
// Appends the record and syncs the journal; a failure is raised (nothing appended).
void append_record(FileControl& fc, JournalRecord& r);
// Marks the record (not synced): its change is in the files.
void mark_applied(FileControl& fc, const JournalRecord& r);
// Takes back the last record, which will not be applied.
void cancel_record(FileControl& fc, const JournalRecord& r);
// Whether the records can be the changes of the data file whose header now has the
// change stamp `stamp`: it is one they (or those lost after them, which may have
// reached the files) begin from or leave behind.
bool journal_belongs(const JournalScan& scan, uint32_t stamp);
// Whether one of the records writes the data file's header with the change stamp `stamp`.
bool journal_leaves(const std::vector<JournalRecord>& records, uint32_t stamp);
// Empties the journal: its header written with the next generation, the data file's
// identity and the checks of the key files as they are now, synced. What might start
// a record where the records ended is made no record. Room beyond the usual is given
// back.
void reset_journal(FileControl& fc, JournalHeader header);
// The checks of the key files' headers as the files are now, for the journal's header.
std::array<uint32_t, kJournalKeyChecks> key_checks(FileControl& fc);
// Notes in the journal's header (synced) that a key file with this header is about
// to replace that of key `number`: should BUILD stop before the journal is emptied,
// the new file is known as well as the old.
void note_key_build(FileControl& fc, uint8_t number, const uint8_t* header);

}  // namespace tagset::files
