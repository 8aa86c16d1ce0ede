// The categories marked in the category lookup list when PRINT LABELS opened it for a
// mailing to several: F2 marks the one under the bar (or takes the mark away), and
// Enter then chooses all that are marked. Off for the other callers of the list.
#pragma once
#include <cstdint>
#include <vector>

namespace tagset::app {

struct CategoryMarks {
  bool on = false;  // the list takes marks
  struct Mark {
    int32_t position;  // the record's, as the list's rows know it
    int number;
  };
  std::vector<Mark> marked;  // in the order marked

  bool has(int32_t position) const;
  void toggle(int32_t position, int number);
};

CategoryMarks& category_marks();

}  // namespace tagset::app
