// LabelStock: a sheet or roll of labels as the renderer fills it: the page size and
// every label cell, in the order cells are filled (left to right, then top to bottom,
// layout after layout as the template lists them). Lengths in points from the page's
// top-left corner.
#pragma once
#include <string>
#include <vector>

#include "print/length.h"

namespace tagset::print {

// How far text may stand past the edge of its page: templates measured to the edge
// round a little; text further out would not be printed.
inline constexpr double kEdgeSlack = 0.5 * kPointsPerMm;

// The least room between a label's text and its edge (a little over 1/8 inch): a feed
// that is a millimetre or two off, as office printers' often are, cuts no letter.
inline constexpr double kSafeMargin = 3.2 * kPointsPerMm;

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct LabelCell {
  Rect label;  // the label itself
  Rect text;   // where text may go: inside the label's markup margin and the safe margin
  double corner = 0;  // the radius of the label's rounded corners
  // The cell's place in the sheet map (START AT LABEL): column and row from 0.
  int column = 0;
  int row = 0;
};

struct LabelStock {
  std::string name;         // as the database spells it: "Avery 5160"
  std::string description;  // "Address Labels"
  double page_width = 0;
  double page_height = 0;
  std::vector<LabelCell> cells;
  int map_columns = 1;  // the sheet map's size
  int map_rows = 1;

  int labels_per_sheet() const { return static_cast<int>(cells.size()); }
};

// The labels of the original continuous-feed printer: 1 x 3-1/2 inch, one per page.
inline constexpr const char* kContinuousStockName = "continuous 1 x 3-1/2";
LabelStock continuous_stock();

// Gives every cell its place in the sheet map: cells whose text areas' tops (lefts) lie
// within half a text area of each other share a row (column).
void place_cells_on_map(LabelStock& stock);

}  // namespace tagset::print
