#include "tools/tagdata/on_file.h"

#include <numeric>
#include <utility>

#include "core/errors.h"
#include "files/key_lookup.h"

namespace tagset::tagdata {

namespace {

std::vector<size_t> one_each(size_t rows) {
  std::vector<size_t> out(rows);
  std::iota(out.begin(), out.end(), size_t{0});
  return out;
}

}  // namespace

OnFileCheck::OnFileCheck(const schema::KeyedFile& file, size_t rows, std::function<void(size_t)> fill)
    : OnFileCheck(file, rows, one_each(rows), std::move(fill), nullptr) {}

OnFileCheck::OnFileCheck(const schema::KeyedFile& file, size_t rows, std::vector<size_t> look_rows,
                         std::function<void(size_t)> fill, Person person)
    : file_(file), fill_(std::move(fill)), person_(std::move(person)), rows_(rows) {
  looks_.reserve(look_rows.size());
  for (size_t row : look_rows) looks_.push_back(Look{row});
}

uint16_t OnFileCheck::look_up(const std::vector<size_t>& which) {
  for (size_t j : which) looks_[j] = Look{looks_[j].row};
  const uint16_t e = schema::find_on_file(
      file_, which.size(), [&](size_t i) { fill_(which[i]); },
      [&](size_t i, std::string_view row, const uint8_t* data) {
        Look& look = looks_[which[i]];
        if (schema::same_bytes(row, data)) {
          look.as_it_stands = true;
          return false;
        }
        return person_ && person_(look.row, data);
      },
      [&](size_t i, const schema::RowOnFile& what) {
        Look& look = looks_[which[i]];
        look.left_out = what.left_out;
        look.sharing = what.sharing;
        if (!what.same.empty()) look.person = what.same.front();
      });
  // A row's answers are those of its looks together.
  for (Row& r : rows_) r = Row{};
  for (const Look& look : looks_) {
    Row& r = rows_[look.row];
    r.on_file = r.on_file || look.as_it_stands;
    if (r.person == 0) r.person = look.person;
  }
  return e;
}

uint16_t OnFileCheck::look_up() {
  // The stamp before the first lookup: a change made at any time after it moves it.
  stamp_ = files::CHANGE_STAMP(file_.file);
  if (uint16_t e = error_code()) return e;
  return look_up(one_each(looks_.size()));
}

uint16_t OnFileCheck::confirm() {
  looked_again_ = 0;
  const uint32_t now = files::CHANGE_STAMP(file_.file);
  if (uint16_t e = error_code()) return e;
  if (now == stamp_) return kErrNone;
  std::vector<size_t> again;
  for (size_t j = 0; j < looks_.size(); ++j) {
    if (!looks_[j].left_out) {
      fill_(j);
      const uint64_t sharing = schema::sharing_digest(file_);
      if (uint16_t e = error_code()) return e;
      if (sharing == looks_[j].sharing) continue;
    }
    again.push_back(j);
  }
  looked_again_ = again.size();
  stamp_ = now;
  return look_up(again);
}

}  // namespace tagset::tagdata
