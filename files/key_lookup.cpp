#include "files/key_lookup.h"

#include "core/errors.h"
#include "files/internal.h"
#include "files/sharing.h"

namespace tagset::files {

std::vector<uint32_t> LOOKUP(Operand key, const RecordMatch& match, bool* left_out) {
  set_error(kErrNone);
  KeyControl* k = nullptr;
  FileControl& fc = file_of(key, "ERROR IN LOOKUP", &k, true);
  std::vector<uint32_t> out;
  if (left_out) *left_out = false;
  if (!fc.is_open() || k->handle < 0) {
    set_error(kErrFileNotOpen);
    return out;
  }
  HeaderGuard guard{fc};
  refresh_for_statement(fc, k, false, true);
  const std::vector<uint8_t> value = build_key_value(*k, fc.record());
  if (!k->keeps_blank() && is_blank_key(*k, value.data())) {
    if (left_out) *left_out = true;
    return out;
  }
  Search s = find_position(*k, value, 0);
  if (s.result != Found::kExact) return out;
  std::vector<uint8_t> entry, scratch(fc.record_length());
  uint32_t node = s.node;
  unsigned index = s.index;
  do {
    const uint32_t n = entry_at(*k, node, index, &entry);
    if (entry != value) break;
    if (n < 1 || n > fc.hdr.record_slots) raise(k->path, kErrInvalidKeyFile, k->handle);
    if (!match) {
      out.push_back(n);
      continue;
    }
    const uint8_t* bytes = kept_record(fc, n);
    if (bytes == nullptr) {
      if (read_raw(fc.path, fc.handle, fc.record_pos(n), scratch.data(), scratch.size()) < scratch.size())
        raise(fc.path, kErrInvalidDataFile, fc.handle);
      bytes = scratch.data();
    }
    if (!(bytes[0] & kStatusDeleted) && match(n, bytes + kPrefixSize)) out.push_back(n);
  } while (step_next(*k, &node, &index));
  return out;
}

uint32_t CHANGE_STAMP(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN STAMP");
  if (!fc.is_open()) {
    set_error(kErrFileNotOpen);
    return 0;
  }
  if (fc.shared()) {
    HeaderGuard guard{fc};
    refresh_header(fc, false, true);
  }
  return fc.hdr.stamp();
}

}  // namespace tagset::files
