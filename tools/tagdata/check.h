// The checker of the data tool: reads a data file and its key files as they are,
// read-only, and lists every inconsistency it finds. It knows the file layouts
// but none of the statements' code, so that a fault there shows up here.
#pragma once
#include <cstdint>
#include <functional>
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
};

// Checks the data file `name` (for example "NAMES.DAT") in `folder` and its key
// files, as they are once the journal beside them (NAMES.JNL) is applied.
// `collation`: the 256-byte collating table the stations use, or empty.
// `files`: where the files are read (the POSIX files when none is given).
void check_data_file(const std::string& folder, const std::string& name, const std::string& collation,
                     CheckResult* result, platform::FileSystem* files = nullptr);

// What the journal beside a data file holds: the writes of its whole records of the
// current generation (those a station that opens the file replays), and what it says
// about recoveries.
struct JournalView {
  bool present = false;
  struct Write {
    uint8_t file;  // 0 the data file, n key file n
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  std::vector<Write> writes;
  std::vector<uint32_t> stamps;    // change stamps its records begin from or leave behind
  bool cut_short = false;          // its last change is not known to be applied
  bool rebuild_cut_short = false;  // a key file's rebuild in place was cut short
  uint32_t recoveries = 0, recovery_date = 0, recovery_time = 0;
  uint8_t recovery_op = 0;
  uint32_t recovery_record = 0;
};
JournalView read_journal_view(const std::vector<uint8_t>& raw);
// Lays the journal's writes to file `file` over its bytes.
void apply_journal(const JournalView& j, uint8_t file, std::vector<uint8_t>* bytes);
// The notes the checker gives about a journal: a change waiting to be finished, and
// the last recovery.
std::vector<std::string> journal_notes(const JournalView& j, const std::string& data_name,
                                       const std::string& journal_name);

class FileWindows;
// Checks one key file's header and tree against its layout and gives each leaf entry
// to `entry`, in tree order, until it answers false. Findings are prefixed with `name`.
using KeyEntrySink = std::function<bool(const std::string& value, uint32_t record)>;
void check_key_tree(FileWindows& file, const KeyLayout& key, const std::string& name,
                    std::vector<std::string>* findings, const KeyEntrySink& entry);

// The key value of a record's data, as the stations build it, and whether the key
// leaves it out (all components blank and blank entries not kept).
std::string key_value_of(const KeyLayout& key, const uint8_t* data, const std::string& collation);
bool key_leaves_out(const KeyLayout& key, const std::string& value, const std::string& collation);

// The key file of key number `n` (from 1) of the data file at `data_path`.
std::string key_file_name(const std::string& data_path, int n, bool index_key);

}  // namespace tagset::tagdata
