// Where label and document text goes on the page, with fixed font measures: the cells
// a job fills, each label's block of lines, the job's font size and the labels shrunk
// on their own, turned labels, the test sheet, lines at 10 cpi and 6 lpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/document_layout.h"
#include "print/label_layout.h"
#include "print/test_sheet.h"

namespace tagset::print {
namespace {

// Measures like those of a typical monospaced font, kept simple for the arithmetic.
const FontMetrics kFont = FontMetrics::mono(0.6, 0.8, 0.2, 1.0);

// The same with a few characters of their own widths, as a proportional font has.
FontMetrics proportional() {
  FontMetrics f = kFont;
  f.monospaced = false;
  f.widths['W'] = 1.0;
  f.widths['i'] = 0.25;
  f.widths[' '] = 0.3;
  return f;
}

// A sheet of `columns` x `rows` labels of w x h pt, their text areas 10 pt inside, no gaps.
LabelStock grid(int columns, int rows, double w = 100, double h = 50) {
  LabelStock s;
  s.name = "Test grid";
  s.page_width = columns * w;
  s.page_height = rows * h;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      s.cells.push_back(LabelCell{{c * w, r * h, w, h}, {c * w + 10, r * h + 10, w - 20, h - 20}, 2, c, r});
  place_cells_on_map(s);
  return s;
}

PrintedForm label(std::vector<std::string> rows) { return PrintedForm{std::move(rows)}; }

bool inside(const TextRun& run, const Rect& r) {
  return run.x >= r.x - 1e-9 && run.x <= r.x + r.width + 1e-9 && run.y >= r.y - 1e-9 && run.y <= r.y + r.height + 1e-9;
}

// The room above the first line's ascent and below the last line's descent, in the
// label's text area (upright runs of one label).
std::pair<double, double> room_above_and_below(const std::vector<TextRun>& runs, const Rect& area, const FontMetrics& f) {
  const TextRun& first = runs.front();
  const TextRun& last = runs.back();
  return {first.y - f.ascent * first.size - area.y, area.y + area.height - (last.y + f.descent * last.size)};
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

TEST(LabelLayout, EachLabelsLinesStandFromTheLeftWithoutBlankLinesCentredTopToBottom) {
  const LabelStock s = grid(3, 1, 200, 80);  // text areas 180 x 60 pt
  // A label without a second address line prints a blank first line in the raw stream;
  // blank lines inside and around the block take no room on the sheet.
  const LabelLayout l = lay_out_labels({label({"", "Ann Lee", "4 Elm St", "Ames, IA 50010"}),
                                        label({"Bo Cole", "Flat 2", "5 Oak St", "Ames, IA 50011"}),
                                        label({"Cy", "", "  6 Ash St"})},
                                       s, 1, proportional());
  ASSERT_TRUE(l.error.empty()) << l.error;
  ASSERT_EQ(l.pages.size(), 1u);
  const std::vector<TextRun>& runs = l.pages[0].runs;
  ASSERT_EQ(runs.size(), 9u);
  const double size = l.size;
  const double pitch = size * kFont.height;
  EXPECT_EQ(size, 12);  // 4 lines of 1.0 at 12 pt take 48 of the 60 pt
  const std::vector<std::vector<TextRun>> by_label = {{runs[0], runs[1], runs[2]},
                                                      {runs[3], runs[4], runs[5], runs[6]},
                                                      {runs[7], runs[8]}};
  for (size_t i = 0; i < by_label.size(); ++i) {
    const std::vector<TextRun>& lines = by_label[i];
    const Rect& area = s.cells[i].text;
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].size, size) << "label " << i + 1;
      if (k > 0) {
        EXPECT_NEAR(lines[k].y - lines[k - 1].y, pitch, 1e-9) << "label " << i + 1 << " line " << k + 1;
      }
    }
    const auto [above, below] = room_above_and_below(lines, area, kFont);
    EXPECT_NEAR(above, below, 1e-9) << "label " << i + 1;
  }
  EXPECT_EQ(runs[0].text, "Ann Lee");
  EXPECT_NEAR(runs[0].x, s.cells[0].text.x, 1e-9);
  EXPECT_NEAR(runs[3].x, s.cells[1].text.x, 1e-9);
  // Blanks in front of a line keep their room, in the font's blank.
  EXPECT_EQ(runs[8].text, "6 Ash St");
  EXPECT_NEAR(runs[8].x, s.cells[2].text.x + 2 * 0.3 * size, 1e-9);
}

TEST(LabelLayout, OneSizeForTheJobAndALabelThatDoesNotFitShrunkOnItsOwn) {
  const LabelStock s = grid(1, 1, 200, 80);  // text area 180 x 60 pt
  const std::string short_line(10, 'x');    // 6 pt a point: fits at 12
  const std::string long_line(30, 'x');     // 18 pt a point: fits at 10
  const auto job = [&](int shorts, int longs) {
    std::vector<PrintedForm> bands;
    for (int i = 0; i < shorts; ++i) bands.push_back(label({"A", short_line}));
    for (int i = 0; i < longs; ++i) bands.push_back(label({"B", long_line}));
    return bands;
  };
  const struct {
    const char* what;
    std::vector<PrintedForm> bands;
    double size;
    int shrunk;
  } cases[] = {
      {"short labels keep the printer's 12 pt", job(20, 0), 12, 0},
      {"one long label of 20 is shrunk alone", job(19, 1), 12, 1},
      {"so are two of 20", job(18, 2), 12, 2},
      {"three of 20 make the job's size", job(17, 3), 10, 0},
      {"a job of one long label", job(0, 1), 10, 0},
      {"one of two", job(1, 1), 12, 1},
      {"five lines need 60 pt at 12: the height decides",
       {label({"a", "b", "c", "d", "e"}), label({"a"})}, 12, 0},
      {"six lines: 10 pt for every label", {label({"a", "b", "c", "d", "e", "f"}), label({"a"})}, 10, 0},
  };
  for (const auto& c : cases) {
    const LabelLayout l = lay_out_labels(c.bands, s, 1, kFont);
    ASSERT_TRUE(l.error.empty()) << c.what << ": " << l.error;
    EXPECT_NEAR(l.size, c.size, 1e-6) << c.what;
    EXPECT_EQ(l.shrunk, c.shrunk) << c.what;
    int smaller = 0;
    for (const PdfPage& page : l.pages) {
      const double size = page.runs.front().size;
      for (const TextRun& run : page.runs) EXPECT_EQ(run.size, size) << c.what << ": one size a label";
      if (page.runs.back().text == long_line && size < l.size) {
        ++smaller;
        EXPECT_NEAR(size, 10, 1e-6) << c.what << ": as large as it fits";
      } else {
        EXPECT_NEAR(size, l.size, 1e-6) << c.what;
      }
    }
    EXPECT_EQ(smaller, c.shrunk) << c.what;
  }
  // A label that would need less than 6 pt: the job is refused, nothing laid out.
  const LabelLayout crowded = lay_out_labels({label({"a"}), label({std::string(60, 'x')}), label({std::string(90, 'x')})},
                                             s, 1, kFont);
  EXPECT_TRUE(crowded.pages.empty());
  EXPECT_EQ(crowded.error, "The labels do not fit on Test grid: label 2 of 3 needs 5.0 pt, below 6 pt (and 1 more)");
}

TEST(LabelLayout, LabelsTallerThanWideAreTurnedClockwiseSoLinesRunDownTheLongSide) {
  const LabelStock s = grid(1, 1, 50, 200);  // text area 30 x 180
  const LabelLayout l = lay_out_labels({label({std::string(20, 'x'), "y"})}, s, 1, kFont);
  ASSERT_TRUE(l.error.empty()) << l.error;
  ASSERT_EQ(l.pages[0].runs.size(), 2u);
  const TextRun& first = l.pages[0].runs[0];
  const TextRun& second = l.pages[0].runs[1];
  EXPECT_TRUE(first.turned);
  // 20 characters along 180 pt, 2 lines across 30 pt: 2 lines decide (15 pt, capped at 12).
  EXPECT_NEAR(l.size, 12, 1e-9);
  // The label's top is at the page's right: the first line there, the second left of it.
  EXPECT_LT(second.x, first.x);
  EXPECT_NEAR(first.y, s.cells[0].text.y, 1e-9);  // both start at the top of the text area
  EXPECT_NEAR(second.y, first.y, 1e-9);
  // Centred across: the first line's ascent as far from the right edge as the second
  // line's descent from the left.
  const Rect& t = s.cells[0].text;
  EXPECT_NEAR(t.x + t.width - (first.x + 0.8 * 12), second.x - 0.2 * 12 - t.x, 1e-9);
  EXPECT_LT(first.y + 20 * 12 * 0.6, t.y + t.height + 1e-9);  // the line runs down and ends inside
}

TEST(LabelLayout, ThePreCheckSaysWhenLabelsCannotFitEvenAtSixPoints) {
  const LabelStock s = grid(1, 1, 200, 40);  // text area 180 x 20 pt
  EXPECT_EQ(labels_fit(s, 3, 33, kFont), "");  // 18 pt of lines, 119 pt of characters
  EXPECT_EQ(labels_fit(s, 4, 33, kFont),
            "The labels do not fit on Test grid: 4 lines need 8.5 mm at 6 pt, the labels have 7.1 mm");
  EXPECT_EQ(labels_fit(s, 3, 60, kFont),
            "The labels do not fit on Test grid: lines of 60 characters need 76.2 mm at 6 pt, the labels have 63.5 mm");
}

TEST(TestSheet, EveryLabelsOutlineAndNumberAndCropMarksAtTheFirstAndLastLabel) {
  const LabelStock s = grid(2, 3);
  const PdfPage page = test_sheet(s, kFont);
  EXPECT_EQ(page.width, 200);
  EXPECT_EQ(page.height, 150);
  ASSERT_EQ(page.outlines.size(), 6u);
  ASSERT_EQ(page.runs.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const Rect& l = s.cells[i].label;
    EXPECT_EQ(page.outlines[i].x, l.x);
    EXPECT_EQ(page.outlines[i].y, l.y);
    EXPECT_EQ(page.outlines[i].width, l.width);
    EXPECT_EQ(page.outlines[i].height, l.height);
    EXPECT_EQ(page.outlines[i].corner, 2);
    const TextRun& n = page.runs[i];
    EXPECT_EQ(n.text, std::to_string(i + 1));
    // In the middle of the label.
    EXPECT_NEAR(n.x + 0.3 * n.size, l.x + l.width / 2, 1e-9);
    EXPECT_NEAR(n.y - 0.3 * n.size, l.y + l.height / 2, 1e-9);
  }
  // Two marks off each corner of labels 1 and 6, in line with their edges, outside them.
  ASSERT_EQ(page.strokes.size(), 16u);
  for (size_t k = 0; k < 16; ++k) {
    const Stroke& m = page.strokes[k];
    const Rect& l = s.cells[k < 8 ? 0 : 5].label;
    const bool across = m.y0 == m.y1;
    const double along = across ? std::min(m.x0, m.x1) : std::min(m.y0, m.y1);
    const double far = across ? std::max(m.x0, m.x1) : std::max(m.y0, m.y1);
    EXPECT_NEAR(far - along, kCropLength, 1e-9);
    if (across) {
      EXPECT_TRUE(m.y0 == l.y || m.y0 == l.y + l.height) << k;
      EXPECT_TRUE(far <= l.x - kCropGap + 1e-9 || along >= l.x + l.width + kCropGap - 1e-9) << k;
    } else {
      EXPECT_TRUE(m.x0 == l.x || m.x0 == l.x + l.width) << k;
      EXPECT_TRUE(far <= l.y - kCropGap + 1e-9 || along >= l.y + l.height + kCropGap - 1e-9) << k;
    }
  }
  EXPECT_EQ(test_sheet(grid(1, 1), kFont).strokes.size(), 8u);  // one label: its own four corners
}

TEST(DocumentLayout, LinesStandAtTenCharactersAndSixLinesAnInchFromTheMargin) {
  const Paper letter{"letter", 612, 792};
  std::vector<PrintedForm> pages = {PrintedForm{{"Title", "", "    x y"}}, PrintedForm{{"two"}}};
  const auto out = lay_out_document(pages, letter, kFont);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].width, 612);
  ASSERT_EQ(out[0].runs.size(), 2u);  // a run is a line from its first character
  EXPECT_NEAR(out[0].runs[0].size, 7.2 / 0.6, 1e-9);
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
