#include "app/mailing_order.h"

#include <cstring>

#include "app/globals.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"

namespace tagset::app {

std::string zip_digits(const std::string& stored) {
  std::string digits;
  for (char c : stored) {
    if (c >= '0' && c <= '9') {
      if (digits.size() < 9) digits.push_back(c);
    } else if (c != ' ' && c != '-') {
      return "";  // a postal code of another kind
    }
  }
  return digits.size() >= 5 ? digits : "";
}

bool ZipOrder::Less::operator()(const Entry& a, const Entry& b) const {
  const int z = std::memcmp(a.zip, b.zip, sizeof a.zip);
  return z != 0 ? z < 0 : a.seq < b.seq;
}

ZipOrder::ZipOrder(PersonSource& people, size_t memory_entries) : people_(people), memory_entries_(memory_entries) {}

bool ZipOrder::gather() {
  gathered_ = true;
  sort_ = std::make_unique<SpillSort<Entry, Less>>(memory_entries_);
  uint32_t seq = 0;
  while (people_.next()) {
    Entry e{};
    const std::string zip = zip_digits(get_text(G.names.zip));
    if (zip.empty())
      e.zip[0] = '\xFF';
    else
      std::memcpy(e.zip, zip.data(), zip.size());
    e.seq = seq++;
    e.position = people_.position();
    if (!sort_->add(e, &problem_)) return false;
  }
  return !people_.stopped() && sort_->finish(&problem_);
}

bool ZipOrder::next() {
  if (!gathered_ && !gather()) return false;
  if (!problem_.empty()) return false;
  Entry e{};
  while (sort_->next(&e)) {
    files::GET(G.names.file, rt().push_long(e.position));
    if (when(error_code() != kErrNone)) continue;  // deleted meanwhile
    position_ = e.position;
    return true;
  }
  if (sort_->read_failed()) problem_ = "the sorted labels could not be read back from the temporary file";
  return false;
}

}  // namespace tagset::app
