// Pages as they go into the PDF: text runs placed in points from the page's top-left
// corner, before the page offset is applied.
#pragma once
#include <string>
#include <vector>

namespace tagset::print {

struct TextRun {
  double x = 0;        // where the baseline starts
  double y = 0;
  bool turned = false; // a quarter turn counter-clockwise: the line runs up the page
  std::string text;    // code page 437, one character a column; blanks print nothing
};

struct PdfPage {
  double width = 0;
  double height = 0;
  double font_size = 12;
  std::vector<TextRun> runs;
};

}  // namespace tagset::print
