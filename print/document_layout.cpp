#include "print/document_layout.h"

#include <algorithm>


namespace tagset::print {

std::vector<PdfPage> lay_out_document(const std::vector<PrintedForm>& pages, const Paper& paper,
                                      const FontMetrics& font) {
  // The font size that makes a character exactly one column wide.
  const double size = kColumnPitch / font.advance('M');
  const double baseline = (kLinePitch - (font.ascent + font.descent) * size) / 2 + font.ascent * size;
  const int lines_per_sheet = std::max(1, static_cast<int>((paper.height - 2 * kPageMargin) / kLinePitch));
  std::vector<PdfPage> out;
  for (const PrintedForm& form : pages) {
    const size_t first = out.size();
    out.push_back(PdfPage{paper.width, paper.height, {}, {}, {}});
    for (size_t r = 0; r < form.rows.size(); ++r) {
      const size_t sheet = first + r / lines_per_sheet;
      while (out.size() <= sheet) out.push_back(PdfPage{paper.width, paper.height, {}, {}, {}});
      const std::string& row = form.rows[r];
      const double y = kPageMargin + static_cast<double>(r % lines_per_sheet) * kLinePitch + baseline;
      const size_t c = row.find_first_not_of(' ');
      if (c == std::string::npos) continue;
      TextRun run;
      run.x = kPageMargin + static_cast<double>(c) * kColumnPitch;
      run.y = y;
      run.size = size;
      run.text = row.substr(c);
      out[sheet].runs.push_back(std::move(run));
    }
  }
  return out;
}

}  // namespace tagset::print
