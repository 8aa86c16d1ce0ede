#include "tools/tagdata/on_file.h"

#include <numeric>
#include <utility>

#include "core/errors.h"
#include "files/key_lookup.h"

namespace tagset::tagdata {

OnFileCheck::OnFileCheck(const schema::KeyedFile& file, size_t rows, std::function<void(size_t)> fill)
    : file_(file), fill_(std::move(fill)), rows_(rows) {}

uint16_t OnFileCheck::look_up(const std::vector<size_t>& which) {
  return schema::find_on_file(
      file_, which.size(), [&](size_t i) { fill_(which[i]); }, schema::same_bytes,
      [&](size_t i, const schema::RowOnFile& what) {
        rows_[which[i]] = Row{!what.same.empty(), what.left_out, what.sharing};
      });
}

uint16_t OnFileCheck::look_up() {
  // The stamp before the first lookup: a change made at any time after it moves it.
  stamp_ = files::CHANGE_STAMP(file_.file);
  if (uint16_t e = error_code()) return e;
  std::vector<size_t> all(rows_.size());
  std::iota(all.begin(), all.end(), size_t{0});
  return look_up(all);
}

uint16_t OnFileCheck::confirm() {
  looked_again_ = 0;
  const uint32_t now = files::CHANGE_STAMP(file_.file);
  if (uint16_t e = error_code()) return e;
  if (now == stamp_) return kErrNone;
  std::vector<size_t> again;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].left_out) {
      fill_(i);
      const uint64_t sharing = schema::sharing_digest(file_);
      if (uint16_t e = error_code()) return e;
      if (sharing == rows_[i].sharing) continue;
    }
    again.push_back(i);
  }
  looked_again_ = again.size();
  stamp_ = now;
  return look_up(again);
}

}  // namespace tagset::tagdata
