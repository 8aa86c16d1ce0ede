#include "print/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/cp437.h"

namespace tagset::print {

namespace {

// Where cairo's bytes go: into memory, or to the caller's sink.
struct Output {
  std::string bytes;
  const PdfSink* sink = nullptr;
};

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  Output& out = *static_cast<Output*>(closure);
  const std::string_view piece(reinterpret_cast<const char*>(data), length);
  if (out.sink == nullptr || !*out.sink) {
    out.bytes.append(piece);
    return CAIRO_STATUS_SUCCESS;
  }
  return (*out.sink)(piece) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The glyph the font shows `cp` with (0, its missing-glyph box, when it has none).
unsigned long glyph_index(cairo_scaled_font_t* font, char32_t cp) {
  std::string utf8;
  platform::cp437::append_utf8(cp, &utf8);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0)
    index = glyphs[0].index;
  cairo_glyph_free(glyphs);
  return index;
}

constexpr unsigned long kUnknown = ~0ul;

}  // namespace

// The cairo surface and drawing state of the document under way. The drawing state
// outlasts show_page; it is set again only where a page differs.
struct PdfWriter::Drawing {
  Output output;  // the PDF as cairo writes it
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_options_t* options = nullptr;
  double width = 0, height = 0, size = -1;
  unsigned long glyph_of[256];  // by code page 437 byte
  std::vector<cairo_glyph_t> flat, turned;
  std::vector<const TextRun*> order;

  Drawing(const PdfPage& first, const Offset& offset, const Font& font, const PdfSink& sink)
      : width(first.width), height(first.height) {
    std::fill(std::begin(glyph_of), std::end(glyph_of), kUnknown);
    output.sink = &sink;
    surface = cairo_pdf_surface_create_for_stream(append, &output, width, height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TAGSET");
    cr = cairo_create(surface);
    options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_translate(cr, offset.x, offset.y);
    cairo_set_font_face(cr, font.face);
    cairo_set_font_options(cr, options);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  ~Drawing() {
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }

  void draw(const PdfPage& page, const Font& font) {
    if (page.width != width || page.height != height) {
      width = page.width;
      height = page.height;
      cairo_pdf_surface_set_size(surface, width, height);
    }
    if (page.font_size != size) {
      size = page.font_size;
      cairo_set_font_size(cr, size);
    }
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    const double advance = font.metrics.advance * page.font_size;
    flat.clear();
    turned.clear();
    // Runs that share a baseline go out one after the other, left to right (turned ones
    // bottom to top): cairo then continues one text line across the labels of a row,
    // with a single number for the gap, instead of moving the text position with two
    // for every run, which costs it more than the characters of a short run.
    order.clear();
    for (const TextRun& run : page.runs) order.push_back(&run);
    std::stable_sort(order.begin(), order.end(), [](const TextRun* a, const TextRun* b) {
      if (a->turned != b->turned) return b->turned;
      if (!a->turned) return a->y != b->y ? a->y < b->y : a->x < b->x;
      return a->x != b->x ? a->x < b->x : a->y > b->y;
    });
    for (const TextRun* run : order) {
      double along = 0;
      for (const char ch : run->text) {
        const auto b = static_cast<uint8_t>(ch);
        if (glyph_of[b] == kUnknown) glyph_of[b] = glyph_index(scaled, platform::cp437::to_unicode(b));
        const unsigned long glyph = glyph_of[b];
        if (run->turned) {
          turned.push_back(cairo_glyph_t{glyph, run->x, run->y - along});
        } else {
          flat.push_back(cairo_glyph_t{glyph, run->x + along, run->y});
        }
        along += advance;
      }
    }
    // Every glyph of a page goes out in one call (two when a page has turned text): far
    // faster than a call per word, and monospaced text needs no shaping.
    if (!flat.empty()) cairo_show_glyphs(cr, flat.data(), static_cast<int>(flat.size()));
    if (!turned.empty()) {
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, page.font_size, page.font_size);
      cairo_matrix_rotate(&m, -M_PI / 2);
      cairo_set_font_matrix(cr, &m);
      cairo_show_glyphs(cr, turned.data(), static_cast<int>(turned.size()));
      size = -1;  // the upright size is set again on the next page
    }
    cairo_show_page(cr);
  }
};

PdfWriter::PdfWriter(const Offset& offset, const Font& font, PdfSink sink)
    : offset_(offset), font_(font), sink_(std::move(sink)) {}

PdfWriter::~PdfWriter() = default;

void PdfWriter::add_page(const PdfPage& page) {
  if (font_.face == nullptr) return;  // finish says so
  if (!drawing_) drawing_ = std::make_unique<Drawing>(page, offset_, font_, sink_);
  drawing_->draw(page, font_);
}

PdfDocument PdfWriter::finish() {
  PdfDocument out;
  if (font_.face == nullptr) {
    out.error = "no font to print with";
    return out;
  }
  if (!drawing_) {
    out.error = "nothing to print";
    return out;
  }
  cairo_surface_finish(drawing_->surface);
  const cairo_status_t status = cairo_surface_status(drawing_->surface);
  std::string bytes = std::move(drawing_->output.bytes);
  drawing_.reset();
  if (status != CAIRO_STATUS_SUCCESS) {
    out.error = std::string("the PDF cannot be made: ") + cairo_status_to_string(status);
    return out;
  }
  out.bytes = std::move(bytes);
  return out;
}

PdfDocument write_pdf(const std::vector<PdfPage>& pages, const Offset& offset, const Font& font) {
  PdfWriter writer(offset, font);
  for (const PdfPage& page : pages) writer.add_page(page);
  return writer.finish();
}

}  // namespace tagset::print
