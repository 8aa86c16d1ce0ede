// Salvage of a data file that lost its tail (a copy cut short, a disk that filled up
// under an earlier version) or whose header is damaged: what the data tool's rebuild
// does before BUILD. No whole record is ever deleted.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/operand.h"

namespace tagset::files {

// A live record that salvage cut off: its number and the bytes of it there were
// (prefix and data; fewer than a record's length when it was cut short).
struct DroppedRecord {
  uint32_t number = 0;
  std::vector<uint8_t> bytes;
};

struct SalvageReport {
  uint32_t slots_before = 0;    // the record count the header had
  uint32_t slots = 0;           // the record count now: the whole records that are there
  uint64_t bytes_cut = 0;       // bytes after the last whole record slot, cut off
  bool header_mended = false;   // counts, ends, the deleted chain or the checksum were put right
  uint16_t checksum = 0;        // the header's checksum as found (0 is right; it is made 0)
  std::vector<uint32_t> undeleted;      // marked deleted, yet whole records off the deleted chain: kept live
  std::vector<DroppedRecord> dropped;   // what was cut off that may have been a record
};

// Opens `file` alone (as BUILD does; 63 when it is open shared), then: the file's
// length is trusted over the header's record count (records beyond the count are
// kept while they look like records), the bytes after the last whole record are cut
// off (a record cut short among them is returned in `dropped`), a record whose
// deleted mark is the only thing that says it is deleted (it is on no deleted chain,
// no deleted record leads to it, its link is 0 and it holds data) is kept live, and
// the header's record count, deleted count, first and last live records, deleted
// chain and checksum are made to match. The change is journaled. What would be cut
// off that may have been records is given to `keep` first; when it cannot keep them
// (returns false) nothing is changed and the result is 49. Returns 0, 49 or the error
// of the open.
uint16_t SALVAGE(Operand file, SalvageReport* report,
                 const std::function<bool(const std::vector<DroppedRecord>&)>& keep);

}  // namespace tagset::files
