#include "print/font.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/cp437.h"

namespace tagset::print {

FontMetrics FontMetrics::mono(double advance, double ascent, double descent, double height) {
  FontMetrics m;
  m.ascent = ascent;
  m.descent = descent;
  m.height = height;
  m.monospaced = true;
  m.widths.fill(advance);
  return m;
}

double FontMetrics::width(std::string_view text) const {
  double w = 0;
  for (const char c : text) w += widths[static_cast<unsigned char>(c)];
  return w;
}

double FontMetrics::typical_advance() const {
  if (monospaced) return widths['M'];
  double sum = 0;
  int n = 0;
  for (int c = 0; c < 128; ++c) {
    if (std::isalnum(c) || c == ' ') {
      sum += widths[static_cast<size_t>(c)];
      ++n;
    }
  }
  return sum / n;
}

namespace {

// Letters, digits and blanks only, in lower case: how family names are compared.
std::string family_key(std::string_view s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// The installed font that best matches the fontconfig font name `name`. With `mono`
// only a monospaced one; with `same_family` only one of the family the name asks for
// (fontconfig would otherwise answer with whatever it has). nullptr when there is none.
FcPattern* match_font(const char* name, bool mono, bool same_family) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (p == nullptr) return nullptr;
  FcChar8* asked = nullptr;
  const std::string want = FcPatternGetString(p, FC_FAMILY, 0, &asked) == FcResultMatch
                               ? family_key(reinterpret_cast<const char*>(asked))
                               : std::string();
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  if (m == nullptr) return nullptr;
  int spacing = FC_PROPORTIONAL;
  bool ok = !mono || (FcPatternGetInteger(m, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO);
  if (ok && same_family) {
    ok = false;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      if (family_key(reinterpret_cast<const char*>(family)) == want) ok = true;
  }
  if (!ok) {
    FcPatternDestroy(m);
    return nullptr;
  }
  return m;
}

// Measures the face on a small PDF surface that writes nowhere, at a large size so that
// the per-point figures are exact: its height and the advance of every character.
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
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
  for (int b = 0; b < 256; ++b) {
    std::string utf8;
    platform::cp437::append_utf8(platform::cp437::to_unicode(static_cast<uint8_t>(b)), &utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    double advance = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(scaled, glyphs, 1, &te);
      advance = te.x_advance;
    }
    cairo_glyph_free(glyphs);
    m->widths[static_cast<size_t>(b)] = advance / kSize;
  }
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && m->widths['M'] > 0;
  if (ok) {
    m->monospaced = m->widths['M'] == m->widths['i'];
    m->ascent = fe.ascent / kSize;
    m->descent = fe.descent / kSize;
    m->height = std::max(fe.height, fe.ascent + fe.descent) / kSize;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return ok;
}

Font face_of(FcPattern* m, std::string* error) {
  Font f;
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

Font load_monospace(std::string* error) {
  if (!FcInit()) {
    *error = "fontconfig cannot be started";
    return Font{};
  }
  FcPattern* m = match_font("DejaVu Sans Mono:spacing=mono", true, false);
  if (m == nullptr) m = match_font("monospace:spacing=mono", true, false);
  if (m == nullptr) {
    *error = "no monospaced font is installed (package fonts-dejavu-core)";
    return Font{};
  }
  Font f = face_of(m, error);
  if (f.face != nullptr && !f.metrics.monospaced) {
    *error = "the font " + f.family + " is not monospaced";
    return Font{};
  }
  return f;
}

Font load_named(const std::string& name, std::string* error) {
  if (!FcInit()) {
    *error = "fontconfig cannot be started";
    return Font{};
  }
  FcPattern* m = nullptr;
  if (name.empty()) {
    m = match_font("DejaVu Sans", false, true);
    if (m == nullptr) m = match_font("sans-serif", false, false);
    if (m == nullptr) {
      *error = "no font is installed (package fonts-dejavu-core)";
      return Font{};
    }
  } else {
    m = match_font(name.c_str(), false, true);
    if (m == nullptr) {
      *error = "TRLFONT=\"" + name + "\": no such font is installed (fc-list lists those that are)";
      return Font{};
    }
  }
  return face_of(m, error);
}

struct Loaded {
  Font font;
  std::string error;
};

}  // namespace

const Font& monospace_font(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded.font = load_monospace(&loaded.error); });
  if (error != nullptr) *error = loaded.error;
  return loaded.font;
}

const Font& label_font(const std::string& name, std::string* error) {
  if (family_key(name) == kMonoFontSetting) return monospace_font(error);
  static std::mutex mutex;
  // By setting, each loaded once and kept for the whole run (never destroyed, so that the
  // faces stay where they were when the program ends).
  static auto* fonts = new std::map<std::string, Loaded>;
  const std::lock_guard<std::mutex> lock(mutex);
  auto [it, fresh] = fonts->try_emplace(name);
  if (fresh) it->second.font = load_named(name, &it->second.error);
  if (error != nullptr) *error = it->second.error;
  return it->second.font;
}

}  // namespace tagset::print
