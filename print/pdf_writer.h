// Writes laid-out pages as one PDF document, in memory, with cairo, a page at a time:
// a page is drawn when it is added, so a long job never holds more than one. Every
// page is moved by the offset (to correct a printer's feed).
#pragma once
#include <memory>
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

class PdfWriter {
 public:
  PdfWriter(const Offset& offset, const Font& font);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void add_page(const PdfPage& page);
  // The document of the pages added; an error when there were none or cairo failed.
  PdfDocument finish();

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;  // from the first page on
  const Offset offset_;
  const Font& font_;
};

// All of `pages` at once.
PdfDocument write_pdf(const std::vector<PdfPage>& pages, const Offset& offset, const Font& font);

}  // namespace tagset::print
