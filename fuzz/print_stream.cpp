// Fuzz harness: a raw printer stream laid out for PDF, as tagprint and the PDF printer
// read one.
//
// Input: a byte that chooses the start cell, then the stream. It is read as label bands
// (whole, and one at a time) and laid out as a label job on a sheet of 3 x 2 labels, on
// a roll of labels taller than wide, and on the continuous stock; read as document
// pages laid out on Letter paper; and with its documents' pages left out. Checked
// beside the sanitizers:
//   - the bands read one at a time agree with the whole read;
//   - a band has at most six rows, none ending in a blank, and no control bytes;
//   - a job laid out without an error fills as many cells as it has bands, from the
//     start cell on, each label in one font size from 6 pt to the job's (at most 12 pt),
//     with one run for every row that holds a character and every run inside the text
//     area of a cell;
//   - every line of a document page starts right of the margin, on the sheet;
//   - leaving the documents out shortens the stream exactly when it leaves a page out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "print/document_layout.h"
#include "print/label_layout.h"
#include "print/label_jobs.h"
#include "print/label_stock.h"
#include "print/printed_page.h"

namespace {

using namespace tagset::print;

// Measures near enough those of the program's font, with a few characters of their own width.
const FontMetrics kFont = [] {
  FontMetrics f = FontMetrics::mono(0.6, 0.93, 0.24, 1.17);
  f.monospaced = false;
  f.widths['W'] = 0.99;
  f.widths['i'] = 0.28;
  f.widths[' '] = 0.32;
  return f;
}();
constexpr double kEps = 1e-6;
constexpr double kSmaller = 0.001;  // a label shrunk to fit is smaller than the job's size by more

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
bool in_a_cell(const TextRun& run, const LabelStock& stock) {
  const double size = run.size;
  const double length = kFont.width(run.text) * size;
  const double up = kFont.ascent * size, down = kFont.descent * size;
  for (const LabelCell& c : stock.cells) {
    const Rect& t = c.text;
    if (run.turned ? inside(run.x - down, run.x + up, t.x, t.x + t.width) &&
                         inside(run.y, run.y + length, t.y, t.y + t.height)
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
  FUZZ_REQUIRE(l.labels == 0 || (l.size >= kMinFontSize && l.size <= kMaxFontSize));
  int smaller = 0;
  for (const PdfPage& page : l.pages) {
    for (const TextRun& run : page.runs) {
      FUZZ_REQUIRE(!run.text.empty() && run.text.front() != ' ');
      FUZZ_REQUIRE(run.size >= kMinFontSize - kEps && run.size <= l.size + kEps);
      FUZZ_REQUIRE(in_a_cell(run, stock));
      smaller += run.size < l.size - kSmaller ? 1 : 0;
    }
    runs += page.runs.size();
  }
  FUZZ_REQUIRE((smaller > 0) == (l.shrunk > 0));
  FUZZ_REQUIRE(runs == rows_with_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int choice = data[0];
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<PrintedForm> bands = label_bands(stream);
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

  std::string labels_only(stream);
  const int left_out = leave_out_documents(&labels_only);
  FUZZ_REQUIRE(labels_only.size() <= stream.size());
  FUZZ_REQUIRE((left_out == 0) == (labels_only.size() == stream.size()));
  return 0;
}
