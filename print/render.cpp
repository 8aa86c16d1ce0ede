#include "print/render.h"

#include "print/document_layout.h"
#include "print/font.h"
#include "print/label_layout.h"
#include "print/pdf_writer.h"
#include "print/printed_page.h"

namespace tagset::print {

RenderResult render_job(std::string_view bytes, const RenderRequest& request) {
  RenderResult out;
  std::string font_error;
  const Font& font = monospace_font(&font_error);
  std::vector<PdfPage> pages;
  if (request.kind == JobKind::kLabels) {
    if (request.stock == nullptr) {
      out.error = "no label stock";
      return out;
    }
    LabelLayout layout = lay_out_labels(label_bands(bytes), *request.stock, request.start_cell, font.metrics);
    if (!layout.error.empty()) {
      out.error = layout.error;
      return out;
    }
    out.labels = layout.labels;
    out.next_cell = layout.next_cell;
    pages = std::move(layout.pages);
  } else {
    pages = lay_out_document(document_pages(bytes), request.paper, font.metrics);
  }
  if (pages.empty()) return out;
  if (font.face == nullptr) {
    out.error = "Nothing can be printed as PDF: " + font_error;
    return out;
  }
  PdfDocument pdf = write_pdf(pages, request.offset, font);
  if (!pdf.error.empty()) {
    out.error = pdf.error;
    return out;
  }
  out.pages = static_cast<int>(pages.size());
  out.pdf = std::move(pdf.bytes);
  return out;
}

}  // namespace tagset::print
