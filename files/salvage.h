// Salvage of a data file that lost its tail (a copy cut short, a disk that filled up
// under an earlier version): what the data tool's rebuild does before BUILD.
#pragma once
#include <cstdint>

#include "core/operand.h"

namespace tagset::files {

struct SalvageReport {
  uint32_t slots_before = 0;   // the record count the header had
  uint32_t slots = 0;          // the record count now: the whole records that are there
  uint64_t bytes_cut = 0;      // bytes after the last whole record slot, cut off
  bool header_mended = false;  // counts, ends or the deleted chain were put right
};

// Opens `file` alone (as BUILD does; 63 when it is open shared), then: every whole
// record is kept, the bytes after the last of them (a cut record, or bytes after the
// last slot) are cut off, and the header's record count, deleted count, first and
// last live records and deleted chain are made to match the records. The change is
// journaled. Returns 0, or the error of the open.
uint16_t SALVAGE(Operand file, SalvageReport* report);

}  // namespace tagset::files
