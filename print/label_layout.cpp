#include "print/label_layout.h"

#include <algorithm>
#include <cstdio>


namespace tagset::print {

namespace {

bool turned(const LabelCell& c) { return c.label.height > c.label.width; }

// The text area measured along the lines (width) and across them (height).
double along(const LabelCell& c) { return turned(c) ? c.text.height : c.text.width; }
double across(const LabelCell& c) { return turned(c) ? c.text.width : c.text.height; }


}  // namespace

LabelLayout lay_out_labels(std::vector<PrintedForm> bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font) {
  LabelLayout out;
  const int per_sheet = stock.labels_per_sheet();
  if (per_sheet < 1 || start_cell < 1 || start_cell > per_sheet) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Start label %d is not on the sheet (1 to %d)", start_cell, per_sheet);
    out.error = msg;
    return out;
  }
  out.labels = static_cast<int>(bands.size());
  out.next_cell = (start_cell - 1 + out.labels) % per_sheet + 1;
  if (bands.empty()) return out;

  // The cells this job fills decide the size (they differ only on sheets of mixed labels).
  const TextExtent extent = text_extent(bands);
  double size = kMaxFontSize;
  const bool whole_sheets = start_cell - 1 + out.labels > per_sheet;
  const int first = whole_sheets ? 0 : start_cell - 1;
  const int last = whole_sheets ? per_sheet : start_cell - 1 + out.labels;
  for (int i = first; i < last; ++i) {
    const LabelCell& c = stock.cells[i];
    if (extent.columns > 0) size = std::min(size, along(c) / (extent.columns * font.advance));
    if (extent.rows > 0) size = std::min(size, across(c) / (extent.rows * font.height));
  }
  if (size < kMinFontSize) {
    char msg[256];
    std::snprintf(msg, sizeof msg, "The labels do not fit on %s: %d lines of up to %d characters need %.1f pt, below %g pt",
                  stock.name.c_str(), extent.rows, extent.columns, size, kMinFontSize);
    out.error = msg;
    return out;
  }

  const double advance = font.advance * size;
  const double pitch = font.height * size;
  // Inside its line's pitch a line's ascent and descent stand centred.
  const double baseline = (pitch - (font.ascent + font.descent) * size) / 2 + font.ascent * size;
  for (size_t b = 0; b < bands.size(); ++b) {
    const int slot = start_cell - 1 + static_cast<int>(b);
    const size_t page = static_cast<size_t>(slot / per_sheet);
    if (out.pages.size() <= page) out.pages.push_back(PdfPage{stock.page_width, stock.page_height, size, {}});
    const LabelCell& c = stock.cells[slot % per_sheet];
    // The block of text, centred in the cell in the direction of the lines.
    const double left = (along(c) - extent.columns * advance) / 2;
    const double top = (across(c) - extent.rows * pitch) / 2;
    std::vector<std::string>& rows = bands[b].rows;
    for (size_t r = 0; r < rows.size(); ++r) {
      // The row from its first character on (rows end in a character), the row's own
      // string moved into the run.
      const size_t column = rows[r].find_first_not_of(' ');
      if (column == std::string::npos) continue;
      const double u = left + column * advance;     // along the line from its start
      const double v = top + r * pitch + baseline;  // down from the block's top to the baseline
      TextRun run;
      run.text = std::move(rows[r]);
      run.text.erase(0, column);
      if (turned(c)) {
        run.turned = true;
        run.x = c.text.x + v;
        run.y = c.text.y + c.text.height - u;
      } else {
        run.x = c.text.x + u;
        run.y = c.text.y + v;
      }
      out.pages[page].runs.push_back(std::move(run));
    }
  }
  return out;
}

}  // namespace tagset::print
