// The test sheet of a stock: one page with every label's outline and its number, and a
// crop mark at each corner of the first and the last label of the sheet, printed on
// plain paper and held against a sheet of labels to see how the printer places them
// (and what TRLOFFSET should correct) before a sheet of labels is spent.
#pragma once
#include "print/font.h"
#include "print/label_stock.h"
#include "print/page_layout.h"

namespace tagset::print {

// How far a crop mark stands off its corner, and how long it is.
inline constexpr double kCropGap = 1.5 * kPointsPerMm;
inline constexpr double kCropLength = 5 * kPointsPerMm;

PdfPage test_sheet(const LabelStock& stock, const FontMetrics& font);

}  // namespace tagset::print
