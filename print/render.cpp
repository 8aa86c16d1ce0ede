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
  PdfWriter writer(request.offset, font);
  int pages = 0;
  // Without a font nothing is drawn, but a job that prints nothing still says nothing.
  const auto page_done = [&](PdfPage&& page) {
    ++pages;
    if (font.face != nullptr) writer.add_page(page);
  };
  if (request.kind == JobKind::kLabels) {
    if (request.stock == nullptr) {
      out.error = "no label stock";
      return out;
    }
    // Labels are laid out and drawn a page at a time: a job of a million labels holds
    // its bytes and the PDF, not every label's text as well.
    const LabelLayout layout =
        lay_out_labels(measure_label_bands(bytes), [bytes](const FormSink& take) { for_each_label_band(bytes, take); },
                       *request.stock, request.start_cell, font.metrics, page_done);
    if (!layout.error.empty()) {
      out.error = layout.error;
      return out;
    }
    out.labels = layout.labels;
    out.next_cell = layout.next_cell;
  } else {
    for (PdfPage& page : lay_out_document(document_pages(bytes), request.paper, font.metrics))
      page_done(std::move(page));
  }
  if (pages == 0) return out;
  if (font.face == nullptr) {
    out.error = "Nothing can be printed as PDF: " + font_error;
    return out;
  }
  PdfDocument pdf = writer.finish();
  if (!pdf.error.empty()) {
    out.error = pdf.error;
    return out;
  }
  out.pages = pages;
  out.pdf = std::move(pdf.bytes);
  return out;
}

}  // namespace tagset::print
