#include "print/test_sheet.h"

#include <algorithm>
#include <string>

#include "print/label_layout.h"

namespace tagset::print {

namespace {

// The two marks off each corner of `r`, each in line with one of its edges.
void crop_marks(const Rect& r, std::vector<Stroke>* out) {
  const double left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
  for (const double x : {left, right}) {
    const double out_x = x == left ? -1 : 1;
    for (const double y : {top, bottom}) {
      const double out_y = y == top ? -1 : 1;
      out->push_back({x + out_x * kCropGap, y, x + out_x * (kCropGap + kCropLength), y});
      out->push_back({x, y + out_y * kCropGap, x, y + out_y * (kCropGap + kCropLength)});
    }
  }
}

}  // namespace

PdfPage test_sheet(const LabelStock& stock, const FontMetrics& font) {
  PdfPage page{stock.page_width, stock.page_height, {}, {}, {}};
  for (size_t i = 0; i < stock.cells.size(); ++i) {
    const LabelCell& c = stock.cells[i];
    page.outlines.push_back({c.label.x, c.label.y, c.label.width, c.label.height, c.corner});
    // The number in the middle of the label's text area, upright, as large as fits.
    const std::string number = std::to_string(i + 1);
    const double width = font.width(number);
    const double size = std::min({kMaxFontSize, c.text.width / width, c.text.height / font.height});
    TextRun run;
    run.size = size;
    run.text = number;
    run.x = c.text.x + (c.text.width - width * size) / 2;
    run.y = c.text.y + (c.text.height - (font.ascent + font.descent) * size) / 2 + font.ascent * size;
    page.runs.push_back(std::move(run));
  }
  if (!stock.cells.empty()) {
    crop_marks(stock.cells.front().label, &page.strokes);
    if (stock.cells.size() > 1) crop_marks(stock.cells.back().label, &page.strokes);
  }
  return page;
}

}  // namespace tagset::print
