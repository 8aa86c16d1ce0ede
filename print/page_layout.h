// Pages as they go into the PDF: text runs, label outlines and marks placed in points
// from the page's top-left corner, before the page offset is applied.
#pragma once
#include <string>
#include <vector>

namespace tagset::print {

struct TextRun {
  double x = 0;        // where the baseline starts
  double y = 0;
  double size = 12;    // the font size
  bool turned = false; // a quarter turn clockwise: the line runs down the page
  std::string text;    // code page 437; blanks print nothing
};

// A label's edge, drawn as a thin line (a test sheet).
struct Outline {
  double x = 0, y = 0, width = 0, height = 0;
  double corner = 0;  // the radius of rounded corners
};

// A straight thin line: the crop marks of a test sheet.
struct Stroke {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PdfPage {
  double width = 0;
  double height = 0;
  std::vector<TextRun> runs;
  std::vector<Outline> outlines;
  std::vector<Stroke> strokes;
};

}  // namespace tagset::print
