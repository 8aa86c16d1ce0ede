#include "print/document_layout.h"

#include <algorithm>

#include "platform/cp437.h"

namespace tagset::print {

std::vector<PdfPage> lay_out_document(const std::vector<PrintedForm>& pages, const Paper& paper,
                                      const FontMetrics& font) {
  // The font size that makes a character exactly one column wide.
  const double size = kColumnPitch / font.advance;
  const double baseline = (kLinePitch - (font.ascent + font.descent) * size) / 2 + font.ascent * size;
  const int lines_per_sheet = std::max(1, static_cast<int>((paper.height - 2 * kPageMargin) / kLinePitch));
  std::vector<PdfPage> out;
  for (const PrintedForm& form : pages) {
    const size_t first = out.size();
    out.push_back(PdfPage{paper.width, paper.height, size, {}});
    for (size_t r = 0; r < form.rows.size(); ++r) {
      const size_t sheet = first + r / lines_per_sheet;
      while (out.size() <= sheet) out.push_back(PdfPage{paper.width, paper.height, size, {}});
      const std::u32string& row = form.rows[r];
      const double y = kPageMargin + static_cast<double>(r % lines_per_sheet) * kLinePitch + baseline;
      size_t c = 0;
      while (c < row.size()) {
        if (row[c] == U' ') {
          ++c;
          continue;
        }
        size_t e = c;
        while (e < row.size() && row[e] != U' ') ++e;
        TextRun run;
        run.x = kPageMargin + static_cast<double>(c) * kColumnPitch;
        run.y = y;
        for (size_t i = c; i < e; ++i) platform::cp437::append_utf8(row[i], &run.text);
        out[sheet].runs.push_back(std::move(run));
        c = e;
      }
    }
  }
  return out;
}

}  // namespace tagset::print
