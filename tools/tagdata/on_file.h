// The import's check of its rows against the records on file: a row that is a record
// of the file already, as it stands (an import run a second time), is not added
// again; and, by a rule of the person where one is given (the names file), neither
// is a row whose person is on file in another form. Each row is looked up through
// the file's key (schema/records_on_file.h) under each key value it may be stored by
// (a person's name as given, and its other form), before the import's transaction,
// without the header lock held across the lookups. In the transaction, under the
// lock, when the file's change stamp has moved since, the values that another station
// has added or taken records of meanwhile are looked up again. (A record of that
// value changed in place by another station leaves the answer as it was, as if the
// import had come first.)
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "schema/records_on_file.h"

namespace tagset::tagdata {

class OnFileCheck {
 public:
  // Whether a record on file, not row `row` as it stands, is the row's person.
  using Person = std::function<bool(size_t row, const uint8_t* on_file)>;

  // One look a row: `fill(i)` puts row i into the file's record buffer.
  OnFileCheck(const schema::KeyedFile& file, size_t rows, std::function<void(size_t)> fill);
  // Look j is of row `look_rows[j]` (in row order, each row at least once); `fill(j)`
  // puts that row into the buffer with the key value it is looked up by.
  OnFileCheck(const schema::KeyedFile& file, size_t rows, std::vector<size_t> look_rows,
              std::function<void(size_t)> fill, Person person);
  // Before the transaction. Returns the error code of a statement that failed.
  uint16_t look_up();
  // In the transaction, before its first change: the answers stand for the file as it
  // is under the lock now.
  uint16_t confirm();
  // The row is a record of the file as it stands.
  bool on_file(size_t row) const { return rows_[row].on_file; }
  // A record that is the row's person, when none is the row as it stands (0: none).
  uint32_t person_on_file(size_t row) const { return rows_[row].on_file ? 0 : rows_[row].person; }
  // The looks taken again by the last confirm().
  size_t looked_again() const { return looked_again_; }

 private:
  struct Look {
    size_t row = 0;
    bool as_it_stands = false, left_out = false;
    uint32_t person = 0;  // the first record of the row's person, in key order
    uint64_t sharing = 0;
  };
  struct Row {
    bool on_file = false;
    uint32_t person = 0;
  };
  uint16_t look_up(const std::vector<size_t>& which);

  schema::KeyedFile file_;
  std::function<void(size_t)> fill_;
  Person person_;
  std::vector<Look> looks_;
  std::vector<Row> rows_;
  uint32_t stamp_ = 0;
  size_t looked_again_ = 0;
};

}  // namespace tagset::tagdata
