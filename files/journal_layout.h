// Whether a journal's records write only where the files they are for can have
// bytes: a record that writes elsewhere (far past a file's end, at an offset that
// would wrap round) is none the program made, and nothing of it or after it is
// replayed.
#pragma once
#include <cstdint>
#include <vector>

#include "files/file_control.h"
#include "files/journal.h"

namespace tagset::files {

struct Outside {
  size_t record;  // the first record with a write outside its file (records.size(): none)
  uint8_t file;   // the file it writes (0 the data file, n key n)
};

// Each write must start within its file as it stands (its length, or for the data file
// its record slots), or as the records before it made it, plus one growth step: a
// record for the data file, a node for a key file. A write to a file the data file
// does not have is outside. `handles`: the open files by number (change_handles); a
// file that is not open is not written by a replay, and not checked.
Outside first_outside(const FileControl& fc, const std::vector<JournalRecord>& records,
                      const std::vector<platform::Handle>& handles);

}  // namespace tagset::files
