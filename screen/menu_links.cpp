// Neighbour items of a menu field, worked out once when its screen opens.
#include <climits>
#include <cstdlib>

#include "screen/entries.h"
#include "screen/screens.h"

namespace tagset::screen {

namespace {

struct Box {
  int row, col, width;
};

long spread(const Box& a, const Box& b) {
  const long dy = static_cast<long>(b.row - a.row) * 80 / 25, dx = b.col - a.col;
  return dy * dy + dx * dx;
}

}  // namespace

void link_menu_items(const ScreenContext& s, Field& menu) {
  std::vector<Box> box;
  for (const MenuItem& it : menu.items) {
    auto [r, c] = entry_pos(s, it.d, 1);
    box.push_back({r, c, entry_width(s, it.d)});
  }
  const int n = static_cast<int>(box.size());
  for (int i = 0; i < n; ++i) {
    const Box& a = box[i];
    MenuItem& it = menu.items[i];
    int best_l = INT_MAX, best_r = INT_MAX;
    // Same row: nearest to each side.
    for (int j = 0; j < n; ++j) {
      if (j == i || box[j].row != a.row) continue;
      const int dist = box[j].col - a.col;
      if (dist > 0 && dist < best_r) best_r = dist, it.right = j;
      if (dist < 0 && -dist < best_l) best_l = -dist, it.left = j;
    }
    // Above and below: nearest row among the items whose columns overlap.
    for (int dir = -1; dir <= 1; dir += 2) {
      int* slot = dir < 0 ? &it.up : &it.down;
      int best_dy = INT_MAX, best_dx = INT_MAX, best_col = -1;
      for (int j = 0; j < n; ++j) {
        const Box& b = box[j];
        const int dy = (b.row - a.row) * dir;
        if (j == i || dy <= 0) continue;
        if (b.col > a.col + a.width - 1 || b.col + b.width - 1 < a.col) continue;
        const int dx = std::abs(b.col - a.col);
        if (dy < best_dy || (dy == best_dy && (dx < best_dx || (dx == best_dx && b.col > best_col)))) {
          best_dy = dy, best_dx = dx, best_col = b.col, *slot = j;
        }
      }
    }
    // Directions still empty: the nearest item in that half-plane.
    auto nearest = [&](auto in_half) {
      long best = LONG_MAX;
      int pick = -1;
      for (int j = 0; j < n; ++j)
        if (j != i && in_half(box[j]) && spread(a, box[j]) < best) best = spread(a, box[j]), pick = j;
      return pick;
    };
    if (it.up < 0) it.up = nearest([&](const Box& b) { return b.row < a.row; });
    if (it.down < 0) it.down = nearest([&](const Box& b) { return b.row > a.row; });
    if (it.left < 0) it.left = nearest([&](const Box& b) { return b.col < a.col; });
    if (it.right < 0) it.right = nearest([&](const Box& b) { return b.col > a.col; });
    // Left and Right with nothing on that side go round to the farthest item on the other side.
    auto farthest = [&](int side) {
      int pick = -1, best_dx = 0, best_dy = INT_MAX;
      for (int j = 0; j < n; ++j) {
        const int dx = (box[j].col - a.col) * side, dy = std::abs(box[j].row - a.row);
        if (j != i && dx > 0 && (dx > best_dx || (dx == best_dx && dy < best_dy))) best_dx = dx, best_dy = dy, pick = j;
      }
      return pick;
    };
    if (it.left < 0) it.left = farthest(+1);
    if (it.right < 0) it.right = farthest(-1);
  }
}

}  // namespace tagset::screen
