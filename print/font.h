// The fonts of the printed page, found through fontconfig and loaded once per run:
// documents (the category list, the order form) in a monospaced font, DejaVu Sans Mono
// when it is installed, since their columns are laid out in characters; labels in the
// font the station names (TRLFONT), by default a proportional one, DejaVu Sans or else
// the system's sans-serif, or the monospaced font for "mono".
#pragma once
#include <array>
#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace tagset::print {

// The font's size-independent measures, per point of font size.
struct FontMetrics {
  double ascent = 0.93;  // above the baseline
  double descent = 0.24; // below it
  double height = 1.17;  // from one line to the next, and the room a line needs
  bool monospaced = true;
  std::array<double, 256> widths{};  // the advance of each code page 437 character

  // Every character `advance` wide.
  static FontMetrics mono(double advance, double ascent, double descent, double height);
  double advance(unsigned char c) const { return widths[c]; }
  // The advance of `text` (code page 437) at one point.
  double width(std::string_view text) const;
  // What a character of text takes on average: the monospaced advance, or the mean of
  // the letters, digits and the blank.
  double typical_advance() const;
};

struct Font {
  cairo_font_face_t* face = nullptr;  // owned by the loader; nullptr when no font was found
  std::string family;                 // "DejaVu Sans Mono"
  FontMetrics metrics;
};

// The monospaced font, or one with a null face and an explanation in `*error`.
const Font& monospace_font(std::string* error = nullptr);

// The font of labels for the setting `name` (TRLFONT): empty for the default, "mono" (any
// case) for the monospaced font, otherwise a fontconfig name ("Liberation Sans",
// "DejaVu Serif:bold"). A name whose family is not installed gives a null face and the
// reason in `*error`, not another font in its place.
const Font& label_font(const std::string& name, std::string* error = nullptr);

inline constexpr const char* kMonoFontSetting = "mono";

}  // namespace tagset::print
