/*
 * Keeps one program-wide list of marks, searched by record position alone; the number is only
 * carried along, so toggling a marked position removes its mark whatever number is passed.
 */
#include "app/category_marks.h"

#include <algorithm>

namespace tagset::app {

bool CategoryMarks::has(int32_t position) const {
  return std::any_of(marked.begin(), marked.end(), [position](const Mark& m) { return m.position == position; });
}

void CategoryMarks::toggle(int32_t position, int number) {
  const auto it = std::find_if(marked.begin(), marked.end(), [position](const Mark& m) { return m.position == position; });
  if (it != marked.end())
    marked.erase(it);
  else
    marked.push_back({position, number});
}

CategoryMarks& category_marks() {
  static CategoryMarks marks;
  return marks;
}

}  // namespace tagset::app
