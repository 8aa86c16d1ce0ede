#include "print/label_stock.h"

#include <algorithm>
#include <cmath>

#include "print/length.h"

namespace tagset::print {

namespace {

// The distinct values among `values`, merging those closer than `tolerance`.
std::vector<double> clusters(std::vector<double> values, double tolerance) {
  std::sort(values.begin(), values.end());
  std::vector<double> out;
  for (double v : values)
    if (out.empty() || v - out.back() > tolerance) out.push_back(v);
  return out;
}

int index_in(const std::vector<double>& starts, double v, double tolerance) {
  int best = 0;
  for (size_t i = 0; i < starts.size(); ++i)
    if (v >= starts[i] - tolerance) best = static_cast<int>(i);
  return best;
}

}  // namespace

LabelStock continuous_stock() {
  LabelStock s;
  s.name = kContinuousStockName;
  s.description = "Continuous pin-feed labels";
  s.page_width = 3.5 * kPointsPerInch;
  s.page_height = 1.0 * kPointsPerInch;
  const double margin = kSafeMargin;
  LabelCell c;
  c.label = Rect{0, 0, s.page_width, s.page_height};
  c.text = Rect{margin, margin, s.page_width - 2 * margin, s.page_height - 2 * margin};
  s.cells.push_back(c);
  return s;
}

void place_cells_on_map(LabelStock& stock) {
  if (stock.cells.empty()) return;
  // By the text areas, which never overlap, where the labels themselves may.
  std::vector<double> xs, ys;
  double min_w = stock.cells[0].text.width, min_h = stock.cells[0].text.height;
  for (const LabelCell& c : stock.cells) {
    xs.push_back(c.text.x);
    ys.push_back(c.text.y);
    min_w = std::min(min_w, c.text.width);
    min_h = std::min(min_h, c.text.height);
  }
  const std::vector<double> columns = clusters(xs, min_w / 2);
  const std::vector<double> rows = clusters(ys, min_h / 2);
  for (LabelCell& c : stock.cells) {
    c.column = index_in(columns, c.text.x, min_w / 2);
    c.row = index_in(rows, c.text.y, min_h / 2);
  }
  stock.map_columns = static_cast<int>(columns.size());
  stock.map_rows = static_cast<int>(rows.size());
}

}  // namespace tagset::print
