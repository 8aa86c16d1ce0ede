// The checker of the data tool: reads a data file and its key files as they are,
// read-only, and lists every inconsistency it finds. It knows the file layouts
// but none of the statements' code, so that a fault there shows up here.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tagset::tagdata {

// A key as its data file describes it: key descriptor and components.
struct KeyLayout {
  std::string name;
  uint8_t flags = 0, length = 0;
  struct Component {
    uint8_t type = 0;
    uint16_t field = 0, offset = 0;
    uint8_t length = 0;
  };
  std::vector<Component> components;
};

struct KeyEntry {
  std::string value;
  uint32_t record = 0;
  bool operator==(const KeyEntry&) const = default;
  auto operator<=>(const KeyEntry&) const = default;
};

struct CheckResult {
  std::vector<std::string> findings;  // each "FILE: what is wrong"
  std::vector<std::string> notes;     // worth knowing, not wrong (a record held right now)
  // For an export: the data file holds fewer whole records than its header counts,
  // and the key files that cannot be walked (missing, a tree that is not whole, or
  // entries that lead to records that are not there or deleted).
  bool cut_short = false;
  std::set<std::string> unwalkable_keys;
};

// Checks the data file `name` (for example "NAMES.DAT") in `folder` and its key
// files, as they are once the journal beside them (NAMES.JNL) is applied.
// `collation`: the 256-byte collating table the stations use, or empty.
// `files`: where the files are read (the POSIX files when none is given).
void check_data_file(const std::string& folder, const std::string& name, const std::string& collation,
                     CheckResult* result, platform::FileSystem* files = nullptr);

// What the journal beside a data file holds: its whole records of the current
// generation (those a station that opens the file replays), what follows them, and
// what it says about recoveries.
struct JournalView {
  bool present = false;    // it starts with a journal header
  bool no_header = false;  // it does not, yet holds more than zeros
  struct Write {
    uint8_t file;  // 0 the data file, n key file n
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  struct Record {
    uint8_t op = 0;
    uint32_t record = 0;        // the record changed (a transaction: its statements)
    uint32_t stamp_before = 0;  // the data file's change stamp when the change began
    std::vector<Write> writes;  // (of a damaged record: as far as they can be made out)
  };
  std::vector<Record> records;
  std::vector<uint32_t> stamps;    // change stamps its records begin from or leave behind
  bool cut_short = false;          // its last change is not known to be applied
  bool rebuild_cut_short = false;  // a key file's rebuild in place was cut short
  uint64_t identity = 0;           // of the data file it belongs to (0: not known)
  uint32_t recoveries = 0, recovery_date = 0, recovery_time = 0;
  uint8_t recovery_op = 0;
  uint32_t recovery_record = 0;
  // After the records: the start of one that is not whole or fails its checksum (with
  // whole records after it: damage), or records that run past what a journal holds.
  enum class End { kClean, kTorn, kDamaged, kTooLarge } end = End::kClean;
  std::vector<Record> lost;  // kTorn: the change cut short; kDamaged: the damaged one and those after it
  uint32_t lost_from = 0;    // the number of the first of them among the journal's changes
  // Set by the checker: changes among `lost` reached the data file (its stamp is one
  // they left), so that none of the journal can be replayed.
  bool lost_reached_files = false;
};
// Whether one of `records` writes the data file's header with the change stamp `stamp`.
bool journal_leaves(const std::vector<JournalView::Record>& records, uint32_t stamp);
// Reads the journal of `size` bytes through `read` (at, buffer, n: the bytes read),
// one record at a time, each length checked against the file first.
JournalView read_journal_view(uint64_t size, const std::function<size_t(uint64_t, uint8_t*, size_t)>& read);
JournalView read_journal_view(const std::vector<uint8_t>& raw);
// The first record with a write outside its file: file f of `extents[f]` bytes,
// each write starting at most `steps[f]` beyond what the file and the records before
// reach (a file number without an extent is outside). j.records.size(): none.
struct OutsideWrite {
  size_t record;
  uint8_t file;
  uint64_t offset;
};
OutsideWrite first_outside_write(const JournalView& j, const std::vector<uint64_t>& extents,
                                 const std::vector<uint64_t>& steps);
// The notes the checker gives about a journal: a change waiting to be finished, and
// the last recovery.
std::vector<std::string> journal_notes(const JournalView& j, const std::string& data_name,
                                       const std::string& journal_name);
// What the checker finds wrong in a journal: a change cut short or lost to damage.
std::vector<std::string> journal_findings(const JournalView& j, const std::string& data_name,
                                          const std::string& journal_name);
// "an ADD of record 5", "a transaction (an import) of 120 changes", ...
std::string change_text(uint8_t op, uint32_t record);

class FileWindows;
// Checks one key file's header and tree against its layout and gives each leaf entry
// to `entry`, in tree order, until it answers false. Findings are prefixed with `name`.
// *walkable (when given) is made false for a finding that a walk of the tree in key
// order could trip over (a node or link that is not there, a loop, an impossible
// header), and left as it is for counts or an order that are only wrong.
using KeyEntrySink = std::function<bool(const std::string& value, uint32_t record)>;
void check_key_tree(FileWindows& file, const KeyLayout& key, const std::string& name,
                    std::vector<std::string>* findings, const KeyEntrySink& entry, bool* walkable = nullptr);

// The key value of a record's data, as the stations build it, and whether the key
// leaves it out (all components blank and blank entries not kept).
std::string key_value_of(const KeyLayout& key, const uint8_t* data, const std::string& collation);
bool key_leaves_out(const KeyLayout& key, const std::string& value, const std::string& collation);

// The key file of key number `n` (from 1) of the data file at `data_path`.
std::string key_file_name(const std::string& data_path, int n, bool index_key);

}  // namespace tagset::tagdata
