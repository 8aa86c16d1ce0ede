// Where label and document text goes on the page, with fixed font measures: the cells
// a job fills, the one font size per job, turned labels, lines at 10 cpi and 6 lpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/document_layout.h"
#include "print/label_layout.h"

namespace tagset::print {
namespace {

// Measures like those of a typical monospaced font, kept simple for the arithmetic.
constexpr FontMetrics kFont{0.6, 0.8, 0.2, 1.0};

// A sheet of `columns` x `rows` labels of 100 x 50 pt, 10 pt markup margin, no gaps.
LabelStock grid(int columns, int rows, double w = 100, double h = 50) {
  LabelStock s;
  s.name = "Test grid";
  s.page_width = columns * w;
  s.page_height = rows * h;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      s.cells.push_back(LabelCell{{c * w, r * h, w, h}, {c * w + 10, r * h + 10, w - 20, h - 20}, c, r});
  place_cells_on_map(s);
  return s;
}

PrintedForm label(std::vector<std::string> rows) { return PrintedForm{std::move(rows)}; }

bool inside(const TextRun& run, const Rect& r) {
  return run.x >= r.x - 1e-9 && run.x <= r.x + r.width + 1e-9 && run.y >= r.y - 1e-9 && run.y <= r.y + r.height + 1e-9;
}

TEST(LabelLayout, LabelsFillCellsFromTheStartCellOnSheetAfterSheet) {
  const LabelStock s = grid(2, 2);
  std::vector<PrintedForm> bands;
  for (const char* name : {"A", "B", "C", "D"}) bands.push_back(label({name}));
  const LabelLayout l = lay_out_labels(bands, s, 3, kFont);
  ASSERT_TRUE(l.error.empty()) << l.error;
  EXPECT_EQ(l.labels, 4);
  EXPECT_EQ(l.next_cell, 3);  // 3, 4 on the first sheet, 1, 2 on the second
  ASSERT_EQ(l.pages.size(), 2u);
  ASSERT_EQ(l.pages[0].runs.size(), 2u);
  EXPECT_EQ(l.pages[0].runs[0].text, "A");
  EXPECT_TRUE(inside(l.pages[0].runs[0], s.cells[2].text));
  EXPECT_TRUE(inside(l.pages[0].runs[1], s.cells[3].text));
  ASSERT_EQ(l.pages[1].runs.size(), 2u);
  EXPECT_EQ(l.pages[1].runs[1].text, "D");
  EXPECT_TRUE(inside(l.pages[1].runs[1], s.cells[1].text));
  // A sheet's last cell used: the next job starts a new sheet.
  EXPECT_EQ(lay_out_labels({label({"x"})}, s, 4, kFont).next_cell, 1);
  EXPECT_EQ(lay_out_labels(bands, s, 5, kFont).error, "Start label 5 is not on the sheet (1 to 4)");
}

TEST(LabelLayout, OneFontSizePerJobFitsTheWidestLineAndAllLinesUpToTwelvePoints) {
  const LabelStock s = grid(1, 1);  // text area 80 x 30 pt
  struct Case {
    const char* what;
    std::vector<PrintedForm> bands;
    double size;
  } cases[] = {
      {"short text keeps the printer's 12 pt", {label({"Ann"})}, 12},
      {"the widest line of any label decides", {label({"Ann"}), label({std::string(20, 'x')})}, 80 / (20 * 0.6)},
      {"so do the lines down to the last printed", {label({"a", "", "", "", "b"})}, 30 / 5.0},
  };
  for (const Case& c : cases) {
    const LabelLayout l = lay_out_labels(c.bands, s, 1, kFont);
    ASSERT_TRUE(l.error.empty()) << c.what << ": " << l.error;
    ASSERT_FALSE(l.pages.empty()) << c.what;
    EXPECT_NEAR(l.pages[0].font_size, c.size, 1e-9) << c.what;
  }
  // Lines keep their order and columns: line 2 one pitch below line 1, column 3 two advances in.
  const LabelLayout l = lay_out_labels({label({"ab", "  c"})}, s, 1, kFont);
  ASSERT_EQ(l.pages[0].runs.size(), 2u);
  EXPECT_NEAR(l.pages[0].runs[1].y - l.pages[0].runs[0].y, 12 * kFont.height, 1e-9);
  EXPECT_NEAR(l.pages[0].runs[1].x - l.pages[0].runs[0].x, 2 * 12 * kFont.advance, 1e-9);
  // Too much text for 6 pt: refused, with nothing laid out.
  const LabelLayout crowded = lay_out_labels({label({std::string(30, 'x')})}, s, 1, kFont);
  EXPECT_TRUE(crowded.pages.empty());
  EXPECT_EQ(crowded.error, "The labels do not fit on Test grid: 1 lines of up to 30 characters need 4.4 pt, below 6 pt");
}

TEST(LabelLayout, LabelsTallerThanWideAreTurnedSoLinesRunAlongTheLongSide) {
  const LabelStock s = grid(1, 1, 50, 200);  // text area 30 x 180
  const LabelLayout l = lay_out_labels({label({std::string(20, 'x'), "y"})}, s, 1, kFont);
  ASSERT_TRUE(l.error.empty()) << l.error;
  ASSERT_EQ(l.pages[0].runs.size(), 2u);
  const TextRun& first = l.pages[0].runs[0];
  const TextRun& second = l.pages[0].runs[1];
  EXPECT_TRUE(first.turned);
  // 20 characters along 180 pt, 2 lines across 30 pt: 2 lines decide (15 pt, capped at 12).
  EXPECT_NEAR(l.pages[0].font_size, 12, 1e-9);
  EXPECT_TRUE(inside(first, s.cells[0].text));
  EXPECT_GT(second.x, first.x);              // the next line is further right
  EXPECT_NEAR(second.y, first.y, 1e-9);      // both start at the same height
  EXPECT_GT(first.y - 20 * 12 * 0.6, 10 - 1e-9);  // the line runs up and ends inside the margin
}

TEST(DocumentLayout, LinesStandAtTenCharactersAndSixLinesAnInchFromTheMargin) {
  const Paper letter{"letter", 612, 792};
  std::vector<PrintedForm> pages = {PrintedForm{{"Title", "", "    x y"}}, PrintedForm{{"two"}}};
  const auto out = lay_out_document(pages, letter, kFont);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].width, 612);
  EXPECT_NEAR(out[0].font_size, 7.2 / 0.6, 1e-9);
  ASSERT_EQ(out[0].runs.size(), 2u);  // a run is a line from its first character
  const double baseline = out[0].runs[0].y - 18;  // within the first line's 12 pt
  EXPECT_GT(baseline, 0);
  EXPECT_LT(baseline, 12);
  EXPECT_NEAR(out[0].runs[0].x, 18, 1e-9);
  EXPECT_NEAR(out[0].runs[1].x, 18 + 4 * 7.2, 1e-9);       // column 5
  EXPECT_NEAR(out[0].runs[1].y, 18 + 2 * 12 + baseline, 1e-9);  // line 3
  EXPECT_EQ(out[0].runs[1].text, "x y");
  // A page longer than the sheet goes on over the next sheet: 63 lines fit on letter.
  const auto long_page = lay_out_document({PrintedForm{std::vector<std::string>(64, "x")}}, letter, kFont);
  ASSERT_EQ(long_page.size(), 2u);
  EXPECT_EQ(long_page[0].runs.size(), 63u);
  EXPECT_NEAR(long_page[1].runs[0].y, 18 + baseline, 1e-9);
}

}  // namespace
}  // namespace tagset::print
