#include "print/font.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>

namespace tagset::print {

namespace {

// The installed font that best matches the fontconfig font name `name` ("DejaVu Sans
// Mono:spacing=mono"), when that font is monospaced; else nullptr.
FcPattern* match_monospace(const char* name) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (p == nullptr) return nullptr;
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  if (m == nullptr) return nullptr;
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(m, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_MONO) {
    FcPatternDestroy(m);
    return nullptr;
  }
  return m;
}

// Measures the face on a small PDF surface that writes nowhere, at a large size so that
// the per-point figures are exact.
bool measure(cairo_font_face_t* face, FontMetrics* m) {
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 100, 100);
  cairo_t* cr = cairo_create(s);
  cairo_set_font_face(cr, face);
  constexpr double kSize = 1000;
  cairo_set_font_size(cr, kSize);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t wide, narrow;
  cairo_text_extents(cr, "M", &wide);
  cairo_text_extents(cr, "i", &narrow);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && wide.x_advance > 0 && wide.x_advance == narrow.x_advance;
  if (ok) {
    m->advance = wide.x_advance / kSize;
    m->ascent = fe.ascent / kSize;
    m->descent = fe.descent / kSize;
    m->height = std::max(fe.height, fe.ascent + fe.descent) / kSize;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return ok;
}

Font load(std::string* error) {
  Font f;
  if (!FcInit()) {
    *error = "fontconfig cannot be started";
    return f;
  }
  FcPattern* m = match_monospace("DejaVu Sans Mono:spacing=mono");
  if (m == nullptr) m = match_monospace("monospace:spacing=mono");
  if (m == nullptr) {
    *error = "no monospaced font is installed (package fonts-dejavu-core)";
    return f;
  }
  FcChar8* family = nullptr;
  if (FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch) f.family = reinterpret_cast<char*>(family);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(m);
  FcPatternDestroy(m);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS || !measure(face, &f.metrics)) {
    cairo_font_face_destroy(face);
    *error = "the font " + f.family + " cannot be used";
    return f;
  }
  f.face = face;  // kept for the whole run
  return f;
}

}  // namespace

const Font& monospace_font(std::string* error) {
  static std::once_flag once;
  static Font font;
  static std::string why;
  std::call_once(once, [] { font = load(&why); });
  if (error != nullptr) *error = why;
  return font;
}

}  // namespace tagset::print
