// Looking records up by a key's value, for a check that asks of many rows whether
// the file holds them already: one search of the key's tree a row, not a walk of
// the file, and none of it read into the record buffer.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/operand.h"

namespace tagset::files {

// The live records whose entry in `key` has the value that the record buffer gives
// the key and whose data (data_length bytes, without the prefix) `match` accepts, in
// key order; `match` is asked of each such record. Without `match`, the records of
// every entry with that value, none of them read. The buffer, the position and the
// current record are left as they are. A shared file is read under its header lock,
// taken shared for this call alone (`match` runs under it and may call no file
// statement). *left_out (when given) is set when the key leaves that value out (a
// blank one): no entry can have it. 37 for a file that is not open.
using RecordMatch = std::function<bool(uint32_t record, const uint8_t* data)>;
std::vector<uint32_t> LOOKUP(Operand key, const RecordMatch& match, bool* left_out = nullptr);

// The file's change stamp as it stands now (the header read again, under the lock
// shared, for a shared file): it moves with every change any station makes.
uint32_t CHANGE_STAMP(Operand file);

}  // namespace tagset::files
