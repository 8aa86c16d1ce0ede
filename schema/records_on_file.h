// Which records on file are the same as a row: found through a key of the file (a
// search of its tree for the row's value, and a read of the records that share that
// value), not a walk of the file, so that checking many rows costs O(rows log N)
// reads and no more memory than the rows themselves. Each search holds the file's
// header lock, shared, for itself alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/operand.h"

namespace tagset::schema {

// A file as the lookup sees it: its record buffer, and the key rows are found by.
struct KeyedFile {
  Operand file, record, key;
};

// Whether a record on file (its data, row.size() bytes) is the same as the row.
using SameRecord = std::function<bool(std::string_view row, const uint8_t* on_file)>;

// The rule of an import run twice: the record as it stands, byte for byte.
bool same_bytes(std::string_view row, const uint8_t* on_file);

// A rule that may differ from row to row: whether a record on file is the same as
// row i (its data in the record buffer as `row`).
using SameAsRow = std::function<bool(size_t i, std::string_view row, const uint8_t* on_file)>;

// What is on file for one row.
struct RowOnFile {
  std::vector<uint32_t> same;  // the live records the same as the row, in key order
  // Its key value has no entries (a blank name, which the key leaves out): it was
  // looked for in a walk of the file, in record order.
  bool left_out = false;
  // A digest of the records whose entries share the row's key value, as they stood
  // when it was looked up (see sharing_digest).
  uint64_t sharing = 0;
};

// For rows 0 to count - 1, each put into the record buffer by `fill(i)`: `each(i, what)`
// with what is on file for it. The rows whose key leaves them out are looked for
// together, in one walk of the file, and given last. The record buffer and the file's
// position are not kept. Returns the error code of a statement that failed (0 when
// none did).
uint16_t find_on_file(const KeyedFile& f, size_t count, const std::function<void(size_t)>& fill,
                      const SameAsRow& same, const std::function<void(size_t, const RowOnFile&)>& each);

// The digest of the records whose entries share the key value of the row in the
// record buffer, read from the key alone: when it is what find_on_file gave, no record
// with that value has come or gone since (a record changed in place keeps its entry).
uint64_t sharing_digest(const KeyedFile& f);

// The records the same as the row in the record buffer, which holds it again after.
std::vector<uint32_t> records_matching(const KeyedFile& f, const SameRecord& same);

}  // namespace tagset::schema
