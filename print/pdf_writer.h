// Writes laid-out pages as one PDF document, in memory, with cairo. Every page is
// moved by the offset (to correct a printer's feed).
#pragma once
#include <string>
#include <vector>

#include "print/font.h"
#include "print/length.h"
#include "print/page_layout.h"

namespace tagset::print {

struct PdfDocument {
  std::string bytes;
  std::string error;  // when cairo failed; bytes are then empty
};

PdfDocument write_pdf(const std::vector<PdfPage>& pages, const Offset& offset, const Font& font);

}  // namespace tagset::print
