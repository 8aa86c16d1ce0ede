// Label jobs laid out on a stock: each label band goes into the next cell from the
// start cell on, sheet after sheet. One font size serves the whole job: the largest,
// up to the 12 pt of the 10 cpi / 6 lpi printer, at which the widest line and every
// line of every label fit inside the cells' markup margins. Text is centred in its
// cell as one block (lines keep their columns and their order); labels taller than
// wide are turned a quarter turn, so that lines run along the long side.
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

struct LabelLayout {
  std::vector<PdfPage> pages;
  std::string error;  // the text does not fit, or the start cell is not on the sheet
  int labels = 0;     // cells used
  int next_cell = 1;  // the cell after the last one used (1 after a sheet's last cell)
};

// `start_cell` from 1 to the labels per sheet. The bands' rows become the pages' text.
LabelLayout lay_out_labels(std::vector<PrintedForm> bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font);

// The same for a job measured beforehand, holding one page at a time: `bands` hands
// the job's `count.labels` bands to its argument, in order, and each page goes to
// `page_done` as it is complete. The layout returned has no pages.
using BandSource = std::function<void(const FormSink&)>;
LabelLayout lay_out_labels(const BandCount& count, const BandSource& bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font, const std::function<void(PdfPage&&)>& page_done);

}  // namespace tagset::print
