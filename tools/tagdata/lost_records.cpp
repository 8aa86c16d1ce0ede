#include "tools/tagdata/lost_records.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/runtime.h"
#include "tools/tagdata/csv.h"
#include "tools/tagdata/record_csv.h"

namespace tagset::tagdata {

namespace {
constexpr size_t kPrefix = 5;  // status and link, before the record's data
}  // namespace

std::vector<std::string> row_of_bytes(const Table& t, Operand record, const std::vector<uint8_t>& bytes) {
  const Ref rec = rt().resolve(record, Access::kWrite);
  const size_t have = bytes.size() > kPrefix ? std::min<size_t>(bytes.size() - kPrefix, rec.size) : 0;
  std::memset(rec.data, 0, rec.size);
  std::memcpy(rec.data, bytes.data() + kPrefix, have);
  std::vector<std::string> row;
  for (const Column& c : t.columns) {
    const Ref f = rt().resolve(c.field, Access::kWrite);
    const size_t at = static_cast<size_t>(f.data - rec.data);
    if (at + f.size <= have) {
      row.push_back(column_text(c));
    } else if (at < have && c.kind == ColumnKind::kText) {
      std::memset(f.data + (have - at), ' ', f.size - (have - at));
      row.push_back(column_text(c));
    } else {
      row.emplace_back();
    }
  }
  return row;
}

std::string lost_file_name(const std::string& data_file) {
  return data_file.substr(0, data_file.rfind('.')) + ".LOST";
}

std::string keep_lost_records(const Table& t, Operand record, const std::vector<files::DroppedRecord>& dropped) {
  if (dropped.empty()) return "";
  platform::FileSystem& fs = *rt().platform().files;
  const std::string path = lost_file_name(std::string(t.data_file));
  std::string text;
  platform::Handle h = -1;
  uint64_t at = 0;
  if (fs.kind(path) == platform::FileKind::kMissing) {
    if (platform::DosError e = fs.create(path, platform::Share::kDenyWrite, &h)) return error_text(error_for_dos(e));
    fs.match_owner(h, std::string(t.data_file));
    text = csv_line(header_row(t));
  } else {
    if (fs.kind(path) != platform::FileKind::kRegular) return "it is no regular file";
    if (platform::DosError e = fs.open(path, platform::Access::kReadWrite, platform::Share::kDenyWrite, &h))
      return error_text(error_for_dos(e));
    fs.size(h, &at);
  }
  for (const files::DroppedRecord& d : dropped) text += csv_line(row_of_bytes(t, record, d.bytes));
  size_t put = 0;
  platform::DosError e = fs.write_at(h, at, text.data(), text.size(), &put);
  if (e == 0 && put != text.size()) e = platform::dos::kAccessDenied;
  if (e == 0) e = fs.sync(h);
  fs.close(h);
  return e == 0 ? "" : error_text(error_for_dos(e));
}

}  // namespace tagset::tagdata
