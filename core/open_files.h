// The table of open files: every file the runtime has open, for the fatal-error
// report (its full name replaces the statement text, and the machine report
// lists them) and for refusing a second open of the same file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagset {

struct OpenFile {
  int handle = -1;
  std::string kind = "OTHR";  // "FILE", "KEY", "INDX", "MEMO", "DOS", "RPT"; "OTHR" without an owner
  std::string path;           // full path name
  bool data_file = false;     // only data files show flag letters
  uint8_t flags = 0;          // data file: bit 0 opened alone, bit 2 shared, bit 7 read-only fallback
  bool locked = false;        // data file: its header lock is held
  const void* owner = nullptr;
};

// Adds an entry (an entry for the same handle is replaced).
void register_open_file(OpenFile file);
void unregister_open_file(int handle);
OpenFile* find_open_file(int handle);
OpenFile* find_open_file_by_path(std::string_view full_path);
const std::vector<OpenFile>& open_file_table();

// The three flag letters of an entry: access ("C" no access flags, "O" bit 0, "S"
// bit 2), "L" when locked, "R" for bit 7; blanks where none applies.
std::string open_file_flags(const OpenFile& file);

}  // namespace tagset
