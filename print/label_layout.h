// Label jobs laid out on a stock: each label band goes into the next cell from the
// start cell on, sheet after sheet. Each label is laid out on its own: its lines (the
// blank ones left out) stand one under the other from the left of the cell's text
// area, the block centred from top to bottom. One font size serves the job: the
// largest, up to the 10 cpi / 6 lpi printer's 12 pt, at which the most lines any of
// its labels has fit the cells' height and the longest line of nine labels in ten
// fits their width; a label whose line is longer is shrunk on its own, down to 6 pt,
// so that one long address does not make every label small. Labels taller than wide
// (rolls) are turned a quarter turn clockwise, so that lines run along the long side
// and the first line is at the right.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "print/font.h"
#include "print/label_stock.h"
#include "print/page_layout.h"
#include "print/printed_page.h"

namespace tagset::print {

inline constexpr double kMaxFontSize = 12;  // the 10 cpi / 6 lpi printer's size
inline constexpr double kMinFontSize = 6;   // smaller cannot be read on a label
// The share of a job's labels whose longest line fits at the job's size.
inline constexpr double kLabelsAtJobSize = 0.9;

struct LabelLayout {
  std::vector<PdfPage> pages;
  std::string error;  // a label does not fit at 6 pt, or the start cell is not on the sheet
  int labels = 0;     // cells used
  int next_cell = 1;  // the cell after the last one used (1 after a sheet's last cell)
  double size = 0;    // the job's font size
  int shrunk = 0;     // labels printed smaller than that, to fit
};

// Hands every band of a job to its argument, in order. A job is read twice: once to
// measure its labels, once to lay them out, a page at a time.
using BandSource = std::function<void(const FormSink&)>;

// `start_cell` from 1 to the labels per sheet. Each page goes to `page_done` as soon as
// it is complete; the layout returned has no pages.
LabelLayout lay_out_labels(const BandSource& bands, const LabelStock& stock, int start_cell, const FontMetrics& font,
                           const std::function<void(PdfPage&&)>& page_done);

// The same for bands held in memory, with the pages returned.
LabelLayout lay_out_labels(std::vector<PrintedForm> bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font);

// Whether labels of up to `lines` lines of `columns` characters of typical width can
// be printed on every cell of `stock` at 6 pt or more: empty when they can, else why not.
std::string labels_fit(const LabelStock& stock, int lines, int columns, const FontMetrics& font);

}  // namespace tagset::print
