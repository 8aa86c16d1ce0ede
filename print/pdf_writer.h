// Writes laid-out pages as one PDF document with cairo, a page at a time: a page is
// drawn when it is added, so a long job never holds more than one. The document goes
// into memory, or as it is made to a sink of the caller's. Every page is moved by the
// offset (to correct a printer's feed).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/font.h"
#include "print/length.h"
#include "print/page_layout.h"

namespace tagset::print {

struct PdfDocument {
  std::string bytes;  // without a sink
  std::string error;  // when cairo failed (or the sink did); bytes are then empty
};

// Takes the next bytes of the document; false when they cannot be kept, which fails it.
using PdfSink = std::function<bool(std::string_view)>;

class PdfWriter {
 public:
  PdfWriter(const Offset& offset, const Font& font, PdfSink sink = {});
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
  PdfSink sink_;
};

// All of `pages` at once.
PdfDocument write_pdf(const std::vector<PdfPage>& pages, const Offset& offset, const Font& font);

}  // namespace tagset::print
