// The live records of a data file, read straight from its bytes (not through the file
// statements), for tests that compare what a crash left against a model.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "files/data_format.h"

namespace tagset::testing {

// Record number -> the record's data, for every slot not marked deleted; a record cut
// short at the end of the file is left out.
inline std::map<uint32_t, std::string> live_records(const std::string& raw) {
  std::map<uint32_t, std::string> out;
  if (raw.size() < files::kHeaderSize) return out;
  const files::DataHeader h = files::DataHeader::decode(reinterpret_cast<const uint8_t*>(raw.data()));
  const size_t length = h.record_length;
  for (uint32_t n = 1; n <= h.record_slots; ++n) {
    const size_t at = h.data_offset + static_cast<size_t>(n - 1) * length;
    if (at + length > raw.size()) break;
    if (!(static_cast<uint8_t>(raw[at]) & files::kStatusDeleted))
      out[n] = raw.substr(at + files::kPrefixSize, length - files::kPrefixSize);
  }
  return out;
}

}  // namespace tagset::testing
