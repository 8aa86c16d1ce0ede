#include "print/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

namespace tagset::print {

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfDocument write_pdf(const std::vector<PdfPage>& pages, const Offset& offset, const Font& font) {
  PdfDocument out;
  if (pages.empty()) {
    out.error = "nothing to print";
    return out;
  }
  if (font.face == nullptr) {
    out.error = "no font to print with";
    return out;
  }
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append, &bytes, pages.front().width, pages.front().height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TAGSET");
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  for (const PdfPage& page : pages) {
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    cairo_set_font_face(cr, font.face);
    cairo_set_font_size(cr, page.font_size);
    cairo_set_font_options(cr, options);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const TextRun& run : page.runs) {
      cairo_save(cr);
      cairo_translate(cr, offset.x + run.x, offset.y + run.y);
      if (run.turned) cairo_rotate(cr, -M_PI / 2);
      cairo_move_to(cr, 0, 0);
      cairo_show_text(cr, run.text.c_str());
      cairo_restore(cr);
    }
    cairo_show_page(cr);
  }
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    out.error = std::string("the PDF cannot be made: ") + cairo_status_to_string(status);
    return out;
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace tagset::print
