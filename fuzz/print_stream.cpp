// Fuzz harness: a raw printer stream laid out for PDF, as tagprint and the PDF printer
// read one.
//
// Input: a byte that chooses the start cell, then the stream. It is read as label bands
// (whole, one at a time, and only measured) and laid out as a label job on a sheet of
// 3 x 2 labels, on a roll of labels taller than wide, and on the continuous stock; and
// read as document pages laid out on Letter paper. Checked beside the sanitizers:
//   - the bands read one at a time, and the measure of them, agree with the whole read;
//   - a band has at most six rows, none ending in a blank, and no control bytes;
//   - a job laid out without an error fills as many cells as it has bands, from the
//     start cell on, in one font size from 6 to 12 pt, with one run for every row that
//     holds a character and every run inside the text area of a cell;
//   - every line of a document page starts right of the margin, on the sheet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "print/document_layout.h"
#include "print/label_layout.h"
#include "print/label_stock.h"
#include "print/printed_page.h"

namespace {

using namespace tagset::print;

constexpr FontMetrics kFont;  // the measures the program's font has, near enough
constexpr double kEps = 1e-6;

LabelStock grid(int columns, int rows, double w, double h, double margin) {
  LabelStock s;
  s.name = "Fuzz grid";
  s.page_width = columns * w;
  s.page_height = rows * h;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      s.cells.push_back(LabelCell{{c * w, r * h, w, h}, {c * w + margin, r * h + margin, w - 2 * margin, h - 2 * margin}});
  place_cells_on_map(s);
  return s;
}

bool inside(double lo, double hi, double from, double to) { return lo >= from - kEps && hi <= to + kEps; }

// The box the run's characters take, inside the text area of some cell.
bool in_a_cell(const TextRun& run, double size, const LabelStock& stock) {
  const double length = static_cast<double>(run.text.size()) * kFont.advance * size;
  const double up = kFont.ascent * size, down = kFont.descent * size;
  for (const LabelCell& c : stock.cells) {
    const Rect& t = c.text;
    if (run.turned ? inside(run.x - up, run.x + down, t.x, t.x + t.width) &&
                         inside(run.y - length, run.y, t.y, t.y + t.height)
                   : inside(run.x, run.x + length, t.x, t.x + t.width) &&
                         inside(run.y - up, run.y + down, t.y, t.y + t.height))
      return true;
  }
  return false;
}

void check_label_job(const std::vector<PrintedForm>& bands, const LabelStock& stock, int start) {
  const LabelLayout l = lay_out_labels(bands, stock, start, kFont);
  if (!l.error.empty()) return;
  const int per_sheet = stock.labels_per_sheet();
  FUZZ_REQUIRE(l.labels == static_cast<int>(bands.size()));
  FUZZ_REQUIRE(l.next_cell == (start - 1 + l.labels) % per_sheet + 1);
  const size_t sheets = l.labels == 0 ? 0 : static_cast<size_t>((start - 1 + l.labels + per_sheet - 1) / per_sheet);
  FUZZ_REQUIRE(l.pages.size() == sheets);
  size_t rows_with_text = 0;
  for (const PrintedForm& b : bands)
    for (const std::string& r : b.rows) rows_with_text += r.empty() ? 0 : 1;
  size_t runs = 0;
  for (const PdfPage& page : l.pages) {
    FUZZ_REQUIRE(page.font_size == l.pages.front().font_size);
    FUZZ_REQUIRE(page.font_size >= kMinFontSize && page.font_size <= kMaxFontSize);
    for (const TextRun& run : page.runs) {
      FUZZ_REQUIRE(!run.text.empty() && run.text.front() != ' ');
      FUZZ_REQUIRE(in_a_cell(run, page.font_size, stock));
    }
    runs += page.runs.size();
  }
  FUZZ_REQUIRE(runs == rows_with_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int choice = data[0];
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<PrintedForm> bands = label_bands(stream);
  const BandCount measured = measure_label_bands(stream);
  const TextExtent extent = text_extent(bands);
  FUZZ_REQUIRE(measured.labels == static_cast<int>(bands.size()));
  FUZZ_REQUIRE(measured.extent.columns == extent.columns && measured.extent.rows == extent.rows);
  size_t i = 0;
  for_each_label_band(stream, [&](PrintedForm&& band) {
    FUZZ_REQUIRE(i < bands.size() && band.rows == bands[i].rows);
    ++i;
  });
  FUZZ_REQUIRE(i == bands.size());
  for (const PrintedForm& b : bands) {
    FUZZ_REQUIRE(b.rows.size() <= static_cast<size_t>(kLabelLines));
    for (const std::string& r : b.rows) {
      FUZZ_REQUIRE(r.empty() || r.back() != ' ');
      FUZZ_REQUIRE(std::none_of(r.begin(), r.end(), [](char c) {
        const auto u = static_cast<uint8_t>(c);
        return u < 32 || u == 127;
      }));
    }
  }

  static const LabelStock sheet = grid(3, 2, 180, 72, 6);
  static const LabelStock roll = grid(1, 1, 80, 250, 4);
  static const LabelStock continuous = continuous_stock();
  check_label_job(bands, sheet, choice % sheet.labels_per_sheet() + 1);
  check_label_job(bands, roll, 1);
  check_label_job(bands, continuous, 1);

  const Paper letter{"letter", 612, 792};
  for (const PdfPage& page : lay_out_document(document_pages(stream), letter, kFont)) {
    for (const TextRun& run : page.runs) {
      FUZZ_REQUIRE(!run.text.empty() && run.text.front() != ' ');
      // Lines start at the margin or right of it (the paper's edge cuts off what runs
      // past it), and a page longer than the sheet goes on over the next.
      FUZZ_REQUIRE(run.x >= kPageMargin - kEps && inside(run.y, run.y, 0, page.height));
    }
  }
  return 0;
}
