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
constexpr double kLineWidth = 0.5;  // outlines and marks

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
  std::vector<cairo_glyph_t> glyphs;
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
    draw_lines(page);
    // Runs go out in the order they were laid out (a label's lines one after the other),
    // grouped by size and direction. Runs of different labels that share a baseline are
    // not joined into one line: cairo would carry the text position from one to the next
    // by its own exact advances, while a reader places the glyphs by the font's widths
    // as the PDF holds them (whole thousandths of the size, rounded down), so that each
    // label of a row would start a little further left than the one before.
    order.clear();
    for (const TextRun& run : page.runs) order.push_back(&run);
    std::stable_sort(order.begin(), order.end(), [](const TextRun* a, const TextRun* b) {
      if (a->turned != b->turned) return b->turned;
      return a->size > b->size;
    });
    // Every glyph of one size and direction goes out in one call: far faster than a
    // call per word, and text of one code page needs no shaping.
    for (size_t from = 0; from < order.size();) {
      size_t to = from;
      while (to < order.size() && order[to]->turned == order[from]->turned && order[to]->size == order[from]->size) ++to;
      show(from, to, font);
      from = to;
    }
    cairo_show_page(cr);
  }

  // The runs order[from, to), of one size and direction.
  void show(size_t from, size_t to, const Font& font) {
    const TextRun& first = *order[from];
    const double s = first.size;
    if (first.turned) {
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, s, s);
      cairo_matrix_rotate(&m, M_PI / 2);
      cairo_set_font_matrix(cr, &m);
      size = -1;  // the upright size is set again when upright text comes
    } else if (s != size) {
      size = s;
      cairo_set_font_size(cr, size);
    }
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    glyphs.clear();
    for (size_t i = from; i < to; ++i) {
      const TextRun* run = order[i];
      double along = 0;
      for (const char ch : run->text) {
        const auto b = static_cast<uint8_t>(ch);
        if (glyph_of[b] == kUnknown) glyph_of[b] = glyph_index(scaled, platform::cp437::to_unicode(b));
        if (run->turned) {
          glyphs.push_back(cairo_glyph_t{glyph_of[b], run->x, run->y + along});
        } else {
          glyphs.push_back(cairo_glyph_t{glyph_of[b], run->x + along, run->y});
        }
        along += font.metrics.advance(b) * s;
      }
    }
    if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }

  // The outlines and marks of a page (a test sheet), in thin black lines.
  void draw_lines(const PdfPage& page) {
    if (page.outlines.empty() && page.strokes.empty()) return;
    cairo_save(cr);
    cairo_set_line_width(cr, kLineWidth);
    for (const Outline& o : page.outlines) {
      const double r = o.corner;
      if (r <= 0) {
        cairo_rectangle(cr, o.x, o.y, o.width, o.height);
      } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, o.x + o.width - r, o.y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, o.x + o.width - r, o.y + o.height - r, r, 0, M_PI / 2);
        cairo_arc(cr, o.x + r, o.y + o.height - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, o.x + r, o.y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
      }
    }
    for (const Stroke& l : page.strokes) {
      cairo_move_to(cr, l.x0, l.y0);
      cairo_line_to(cr, l.x1, l.y1);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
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
