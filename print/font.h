// The monospaced font of every printed page: DejaVu Sans Mono when it is installed,
// otherwise the font fontconfig gives for "monospace". Loaded once per run.
#pragma once
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace tagset::print {

// The font's size-independent measures, per point of font size.
struct FontMetrics {
  double advance = 0.6;  // width of every character
  double ascent = 0.93;  // above the baseline
  double descent = 0.24; // below it
  double height = 1.17;  // from one line to the next, and the room a line needs
};

struct Font {
  cairo_font_face_t* face = nullptr;  // owned by the loader; nullptr when no font was found
  std::string family;                 // "DejaVu Sans Mono"
  FontMetrics metrics;
};

// The font, or one with a null face and an explanation in `*error`.
const Font& monospace_font(std::string* error = nullptr);

}  // namespace tagset::print
