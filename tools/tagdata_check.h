// The checker of the data tool: reads a data file and its key files as they are,
// read-only, and lists every inconsistency it finds. It knows the file layouts
// but none of the statements' code, so that a fault there shows up here.
#pragma once
#include <cstdint>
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
// files. `collation`: the 256-byte collating table the stations use, or empty.
// `files`: where the files are read (the POSIX files when none is given).
void check_data_file(const std::string& folder, const std::string& name, const std::string& collation,
                     CheckResult* result, platform::FileSystem* files = nullptr);

// Checks one key file's header and tree against its layout and returns the leaf
// entries in tree order. Findings are prefixed with `file`.
std::vector<KeyEntry> check_key_tree(const std::vector<uint8_t>& raw, const KeyLayout& key, const std::string& file,
                                     std::vector<std::string>* findings);

// The key value of a record's data, as the stations build it, and whether the key
// leaves it out (all components blank and blank entries not kept).
std::string key_value_of(const KeyLayout& key, const uint8_t* data, const std::string& collation);
bool key_leaves_out(const KeyLayout& key, const std::string& value, const std::string& collation);

// The key file of key number `n` (from 1) of the data file at `data_path`.
std::string key_file_name(const std::string& data_path, int n, bool index_key);

}  // namespace tagset::tagdata
