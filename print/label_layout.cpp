#include "print/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tagset::print {

namespace {

bool turned(const LabelCell& c) { return c.label.height > c.label.width; }

// The text area measured along the lines (width) and across them (height).
double along(const LabelCell& c) { return turned(c) ? c.text.height : c.text.width; }
double across(const LabelCell& c) { return turned(c) ? c.text.width : c.text.height; }

// A label's printed lines (its rows that hold a character) and the advance of the
// longest, at one point.
struct Measure {
  int lines = 0;
  double width = 0;
};

Measure measure(const PrintedForm& band, const FontMetrics& font) {
  Measure m;
  for (const std::string& row : band.rows) {
    if (row.empty()) continue;
    ++m.lines;
    m.width = std::max(m.width, font.width(row));
  }
  return m;
}

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Sizes closer than this are the same: the four bytes a fitting size is kept in round
// it (a label a few millionths of a point smaller than the job's is not shrunk).
constexpr double kSameSize = 0.001;

// A fitting size kept in four bytes, never larger than the size itself: rounded up, a
// line that fits its width exactly would reach a hair past it.
float kept(double size) {
  float f = static_cast<float>(size);
  if (f > size) f = std::nextafter(f, 0.0f);
  return f;
}

// The largest size at which `m` fits `c`.
double fitting_size(const Measure& m, const LabelCell& c, const FontMetrics& font) {
  double size = kUnbounded;
  if (m.width > 0) size = along(c) / m.width;
  if (m.lines > 0) size = std::min(size, across(c) / (m.lines * font.height));
  return size;
}

// The size at which at least kLabelsAtJobSize of the labels with text fit across
// (from their own fitting sizes); unbounded when there are none.
double most_fit(std::vector<float> across_fits) {
  if (across_fits.empty()) return kUnbounded;
  const size_t keep = std::max<size_t>(1, static_cast<size_t>(std::floor(kLabelsAtJobSize * across_fits.size())));
  // The keep-th largest: that many labels fit at it.
  std::nth_element(across_fits.begin(), across_fits.begin() + static_cast<long>(keep - 1), across_fits.end(),
                   std::greater<float>());
  return across_fits[keep - 1];
}

}  // namespace

LabelLayout lay_out_labels(const BandSource& bands, const LabelStock& stock, int start_cell, const FontMetrics& font,
                           const std::function<void(PdfPage&&)>& page_done) {
  LabelLayout out;
  const int per_sheet = stock.labels_per_sheet();
  if (per_sheet < 1 || start_cell < 1 || start_cell > per_sheet) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Start label %d is not on the sheet (1 to %d)", start_cell, per_sheet);
    out.error = msg;
    return out;
  }

  // First the measures: each label's own fitting size, the most lines of any, and the
  // sizes at which each line fits across.
  std::vector<float> own;  // by label, the largest size it fits at
  std::vector<float> across_fits;
  int most_lines = 0;
  int slot = start_cell - 1;
  bands([&](PrintedForm&& band) {
    const LabelCell& c = stock.cells[static_cast<size_t>(slot++ % per_sheet)];
    const Measure m = measure(band, font);
    own.push_back(kept(std::min(fitting_size(m, c, font), kMaxFontSize)));
    if (m.width > 0) across_fits.push_back(kept(along(c) / m.width));
    most_lines = std::max(most_lines, m.lines);
  });
  out.labels = static_cast<int>(own.size());
  out.next_cell = (start_cell - 1 + out.labels) % per_sheet + 1;
  if (out.labels == 0) return out;

  // The cells this job fills decide the height (they differ only on sheets of mixed labels).
  double size = std::min(kMaxFontSize, most_fit(std::move(across_fits)));
  const bool whole_sheets = start_cell - 1 + out.labels > per_sheet;
  const int first = whole_sheets ? 0 : start_cell - 1;
  const int last = whole_sheets ? per_sheet : start_cell - 1 + out.labels;
  for (int i = first; i < last && most_lines > 0; ++i)
    size = std::min(size, across(stock.cells[static_cast<size_t>(i)]) / (most_lines * font.height));
  size = std::max(size, kMinFontSize);
  out.size = size;

  int too_small = 0, first_too_small = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    if (own[i] < kMinFontSize) {
      if (too_small++ == 0) first_too_small = static_cast<int>(i);
    } else if (own[i] < size - kSameSize) {
      ++out.shrunk;
    }
  }
  if (too_small > 0) {
    char msg[320];
    const int n = std::snprintf(msg, sizeof msg, "The labels do not fit on %s: label %d of %d needs %.1f pt, below %g pt",
                                stock.name.c_str(), first_too_small + 1, out.labels,
                                static_cast<double>(own[static_cast<size_t>(first_too_small)]), kMinFontSize);
    if (too_small > 1 && n > 0 && static_cast<size_t>(n) < sizeof msg)
      std::snprintf(msg + n, sizeof msg - static_cast<size_t>(n), " (and %d more)", too_small - 1);
    out.error = msg;
    out.shrunk = 0;
    return out;
  }

  PdfPage page{stock.page_width, stock.page_height, {}, {}, {}};
  slot = start_cell - 1;
  size_t label = 0;
  bands([&](PrintedForm&& band) {
    if (slot > 0 && slot % per_sheet == 0) {
      page_done(std::move(page));
      page = PdfPage{stock.page_width, stock.page_height, {}, {}, {}};
    }
    const LabelCell& c = stock.cells[static_cast<size_t>(slot % per_sheet)];
    ++slot;
    const double s = std::min(size, static_cast<double>(own[label++]));
    const double pitch = font.height * s;
    // Inside its line's pitch a line's ascent and descent stand centred; the block of
    // lines stands centred across the text area.
    const double baseline = (pitch - (font.ascent + font.descent) * s) / 2 + font.ascent * s;
    const int lines = measure(band, font).lines;
    const double top = (across(c) - lines * pitch) / 2;
    int line = 0;
    for (std::string& row : band.rows) {
      if (row.empty()) continue;
      // The row from its first character on (rows end in a character), the row's own
      // string moved into the run; blanks before it keep their room.
      const size_t column = row.find_first_not_of(' ');
      const double u = font.width(std::string_view(row).substr(0, column)) * s;  // along the line
      const double v = top + line++ * pitch + baseline;  // across, from the block's top to the baseline
      TextRun run;
      run.size = s;
      run.text = std::move(row);
      run.text.erase(0, column);
      if (turned(c)) {
        run.turned = true;
        run.x = c.text.x + c.text.width - v;
        run.y = c.text.y + u;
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
  // The measuring pass reads the bands; the laying out takes them.
  bool measured = false;
  LabelLayout out = lay_out_labels(
      [&bands, &measured](const FormSink& take) {
        for (PrintedForm& band : bands) {
          if (measured) {
            take(std::move(band));
          } else {
            take(PrintedForm(band));
          }
        }
        measured = true;
      },
      stock, start_cell, font, [&pages](PdfPage&& page) { pages.push_back(std::move(page)); });
  out.pages = std::move(pages);
  return out;
}

std::string labels_fit(const LabelStock& stock, int lines, int columns, const FontMetrics& font) {
  for (const LabelCell& c : stock.cells) {
    const double high = lines > 0 ? across(c) / (lines * font.height) : kUnbounded;
    const double wide = columns > 0 ? along(c) / (columns * font.typical_advance()) : kUnbounded;
    if (std::min(high, wide) >= kMinFontSize) continue;
    char msg[320];
    if (high < wide) {
      std::snprintf(msg, sizeof msg, "The labels do not fit on %s: %d lines need %.1f mm at %g pt, the labels have %.1f mm",
                    stock.name.c_str(), lines, lines * font.height * kMinFontSize / kPointsPerMm, kMinFontSize,
                    across(c) / kPointsPerMm);
    } else {
      std::snprintf(msg, sizeof msg,
                    "The labels do not fit on %s: lines of %d characters need %.1f mm at %g pt, the labels have %.1f mm",
                    stock.name.c_str(), columns, columns * font.typical_advance() * kMinFontSize / kPointsPerMm,
                    kMinFontSize, along(c) / kPointsPerMm);
    }
    return msg;
  }
  return "";
}

}  // namespace tagset::print
