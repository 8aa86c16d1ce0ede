#include "schema/records_on_file.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/key_lookup.h"
#include "files/statements.h"

namespace tagset::schema {

namespace {

std::string_view buffer_of(Operand record) {
  const Ref r = rt().resolve(record, Access::kRead);
  return {reinterpret_cast<const char*>(r.data), r.size};
}

uint64_t mixed_in(uint64_t digest, uint32_t record) {
  digest ^= record + 0x9E3779B97F4A7C15ULL + (digest << 6) + (digest >> 2);
  return digest * 0xBF58476D1CE4E5B9ULL;
}

}  // namespace

bool same_bytes(std::string_view row, const uint8_t* on_file) {
  return std::memcmp(row.data(), on_file, row.size()) == 0;
}

uint16_t find_on_file(const KeyedFile& f, size_t count, const std::function<void(size_t)>& fill,
                      const SameAsRow& same, const std::function<void(size_t, const RowOnFile&)>& each) {
  std::vector<size_t> blank;
  std::vector<std::string> blank_rows;
  for (size_t i = 0; i < count; ++i) {
    fill(i);
    const std::string row(buffer_of(f.record));
    RowOnFile what;
    what.same = files::LOOKUP(
        f.key,
        [&](uint32_t record, const uint8_t* data) {
          what.sharing = mixed_in(what.sharing, record);
          return same(i, row, data);
        },
        &what.left_out);
    if (uint16_t e = error_code()) return e;
    if (what.left_out) {
      blank.push_back(i);
      blank_rows.push_back(row);
    } else {
      each(i, what);
    }
  }
  if (blank.empty()) return kErrNone;
  std::vector<RowOnFile> found(blank.size());
  files::SET(f.file);
  for (;;) {
    files::NEXT(f.file);
    if (error_code() != kErrNone) break;
    const auto* data = reinterpret_cast<const uint8_t*>(buffer_of(f.record).data());
    for (size_t b = 0; b < blank.size(); ++b)
      if (same(blank[b], blank_rows[b], data)) found[b].same.push_back(static_cast<uint32_t>(files::POINTER(f.file)));
  }
  if (error_code() != kErrRecordNotAvailable) return error_code();
  for (size_t b = 0; b < blank.size(); ++b) {
    found[b].left_out = true;
    each(blank[b], found[b]);
  }
  return kErrNone;
}

uint64_t sharing_digest(const KeyedFile& f) {
  uint64_t digest = 0;
  for (uint32_t record : files::LOOKUP(f.key, nullptr)) digest = mixed_in(digest, record);
  return digest;
}

std::vector<uint32_t> records_matching(const KeyedFile& f, const SameRecord& same) {
  const std::string row(buffer_of(f.record));
  const Ref r = rt().resolve(f.record, Access::kWrite);
  std::vector<uint32_t> out;
  find_on_file(
      f, 1, [&](size_t) { std::memcpy(r.data, row.data(), row.size()); },
      [&](size_t, std::string_view row_bytes, const uint8_t* data) { return same(row_bytes, data); },
      [&](size_t, const RowOnFile& what) { out = what.same; });
  std::memcpy(r.data, row.data(), row.size());
  return out;
}

}  // namespace tagset::schema
