// Document jobs laid out on paper as the printer puts them: 10 characters an inch and
// 6 lines an inch from the top-left margin, one PDF page per printed page. A page
// longer than the paper goes on over the next sheet, as a page printer does, so no
// line is lost; columns beyond the paper's edge are cut off.
#pragma once
#include <vector>

#include "print/font.h"
#include "print/page_layout.h"
#include "print/paper.h"
#include "print/printed_page.h"

namespace tagset::print {

inline constexpr double kColumnPitch = 72.0 / 10;  // 10 cpi
inline constexpr double kLinePitch = 72.0 / 6;     // 6 lpi
inline constexpr double kPageMargin = 72.0 / 4;    // from the top and the left edge

std::vector<PdfPage> lay_out_document(const std::vector<PrintedForm>& pages, const Paper& paper,
                                      const FontMetrics& font);

}  // namespace tagset::print
