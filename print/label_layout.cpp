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

LabelLayout lay_out_labels(const BandCount& count, const BandSource& bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font, const std::function<void(PdfPage&&)>& page_done) {
  LabelLayout out;
  const int per_sheet = stock.labels_per_sheet();
  if (per_sheet < 1 || start_cell < 1 || start_cell > per_sheet) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Start label %d is not on the sheet (1 to %d)", start_cell, per_sheet);
    out.error = msg;
    return out;
  }
  const TextExtent& extent = count.extent;
  out.labels = count.labels;
  out.next_cell = (start_cell - 1 + out.labels) % per_sheet + 1;
  if (out.labels == 0) return out;

  // The cells this job fills decide the size (they differ only on sheets of mixed labels).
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
  PdfPage page{stock.page_width, stock.page_height, size, {}};
  int slot = start_cell - 1;
  bands([&](PrintedForm&& band) {
    if (slot > 0 && slot % per_sheet == 0) {
      page_done(std::move(page));
      page = PdfPage{stock.page_width, stock.page_height, size, {}};
    }
    const LabelCell& c = stock.cells[slot % per_sheet];
    ++slot;
    // The block of text, centred in the cell in the direction of the lines.
    const double left = (along(c) - extent.columns * advance) / 2;
    const double top = (across(c) - extent.rows * pitch) / 2;
    std::vector<std::string>& rows = band.rows;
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
      page.runs.push_back(std::move(run));
    }
  });
  page_done(std::move(page));
  return out;
}

LabelLayout lay_out_labels(std::vector<PrintedForm> bands, const LabelStock& stock, int start_cell,
                           const FontMetrics& font) {
  std::vector<PdfPage> pages;
  const BandCount count{text_extent(bands), static_cast<int>(bands.size())};
  LabelLayout out = lay_out_labels(
      count, [&bands](const FormSink& take) { for (PrintedForm& band : bands) take(std::move(band)); }, stock,
      start_cell, font, [&pages](PdfPage&& page) { pages.push_back(std::move(page)); });
  out.pages = std::move(pages);
  return out;
}

}  // namespace tagset::print
