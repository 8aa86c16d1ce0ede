// The import's check of its rows against the records on file: a row that is a record
// of the file already, as it stands (an import run a second time), is not added
// again. Each row is looked up through the file's key (schema/records_on_file.h)
// before the import's transaction, without the header lock held across the lookups.
// In the transaction, under the lock, when the file's change stamp has moved since,
// the rows whose key value another station has added or taken records of meanwhile
// are looked up again. (A record of that value changed in place by another station
// leaves the answer as it was, as if the import had come first.)
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "schema/records_on_file.h"

namespace tagset::tagdata {

class OnFileCheck {
 public:
  // `fill(i)` puts row i into the file's record buffer.
  OnFileCheck(const schema::KeyedFile& file, size_t rows, std::function<void(size_t)> fill);
  // Before the transaction. Returns the error code of a statement that failed.
  uint16_t look_up();
  // In the transaction, before its first change: the answers stand for the file as it
  // is under the lock now.
  uint16_t confirm();
  bool on_file(size_t row) const { return rows_[row].on_file; }
  // The rows looked up again by the last confirm().
  size_t looked_again() const { return looked_again_; }

 private:
  struct Row {
    bool on_file = false, left_out = false;
    uint64_t sharing = 0;
  };
  uint16_t look_up(const std::vector<size_t>& which);

  schema::KeyedFile file_;
  std::function<void(size_t)> fill_;
  std::vector<Row> rows_;
  uint32_t stamp_ = 0;
  size_t looked_again_ = 0;
};

}  // namespace tagset::tagdata
