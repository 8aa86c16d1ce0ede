// The last stage of a mailing: the order of the labels. In name order the people come
// as the stage before gives them. In ZIP code order that stage is read to its end
// first, each person kept as a small entry (the ZIP code's digits, the place in name
// order, the record position), which a SpillSort orders by ZIP code, then name, in
// bounded memory; each person is then read again by record position as the labels
// are printed. The stored files are not changed. A person whose ZIP code has fewer
// than five digits comes after all the others, in name order. A person deleted by
// another station meanwhile is left out; one changed prints as it is now.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/mailing_people.h"
#include "app/spill_sort.h"

namespace tagset::app {

// How many entries a ZIP-order sort holds in memory before it spills runs to a file.
inline constexpr size_t kZipSortMemoryEntries = 1 << 16;

// The ZIP code's digits, up to nine, as they sort ("62701", "627019999"); empty when
// there are fewer than five.
std::string zip_digits(const std::string& stored);

class ZipOrder final : public PersonSource {
 public:
  ZipOrder(PersonSource& people, size_t memory_entries = kZipSortMemoryEntries);
  bool next() override;
  bool stopped() const override { return people_.stopped(); }
  int32_t position() const override { return position_; }
  // Why the sort could not be made (no room for its runs); empty when it was.
  const std::string& problem() const { return problem_; }
  size_t runs() const { return sort_ ? sort_->runs() : 0; }

  struct Entry {
    char zip[12];  // digits, then NULs; "\xFF" when there is no ZIP code
    uint32_t seq;  // the place in name order
    int32_t position;
  };

 private:
  struct Less {
    bool operator()(const Entry& a, const Entry& b) const;
  };
  bool gather();

  PersonSource& people_;
  size_t memory_entries_;
  std::unique_ptr<SpillSort<Entry, Less>> sort_;
  bool gathered_ = false;
  int32_t position_ = 0;
  std::string problem_;
};

}  // namespace tagset::app
