#include "platform/cube_colours.h"

#include <array>
#include <cmath>

namespace tagset::platform {

namespace {

// The PC's colours (PC colour bits: 0 blue, 1 green, 2 red, 3 bright) as the nearest
// entries of the cube and the grey ramp; brown a little lighter than the PC's, so that
// black on it (the forms' frames) reads.
constexpr uint8_t kPcColour[16] = {
    16,   // black        #000000
    19,   // blue         #0000af
    34,   // green        #00af00
    37,   // cyan         #00afaf
    124,  // red          #af0000
    127,  // magenta      #af00af
    166,  // brown        #d75f00
    248,  // light grey   #a8a8a8
    240,  // dark grey    #585858
    63,   // light blue   #5f5fff
    83,   // light green  #5fff5f
    87,   // light cyan   #5fffff
    203,  // light red    #ff5f5f
    207,  // light magenta #ff5fff
    227,  // yellow       #ffff5f
    231,  // white        #ffffff
};

constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

double linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// How far apart two colours look (the "redmean" weighting of the RGB distance).
double distance(Rgb a, Rgb b) {
  const double mean = (a.r + b.r) / 2.0;
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
}

// The entry nearest to `wanted` that stands out from `background` enough.
uint8_t readable_on(uint8_t wanted, uint8_t background) {
  const Rgb want = cube_rgb(wanted), bg = cube_rgb(background);
  if (contrast_ratio(want, bg) >= kMinContrast) return wanted;
  int best = -1;
  double best_distance = 0;
  for (int i = 16; i < 256; ++i) {
    const Rgb c = cube_rgb(i);
    if (contrast_ratio(c, bg) < kMinContrast) continue;
    const double d = distance(c, want);
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return static_cast<uint8_t>(best);  // black or white always stands out from any background
}

std::array<CubeColours, 128> make_table() {
  std::array<CubeColours, 128> t{};
  for (int a = 0; a < 128; ++a) {
    const int fg = a & 0x0F, bg = (a >> 4) & 0x07;
    CubeColours& c = t[static_cast<size_t>(a)];
    c.bg = kPcColour[bg];
    c.fg = kPcColour[fg];
    const bool unseen = fg == bg, dim = fg == 8 && bg == 0;
    if (!unseen && !dim) c.fg = readable_on(c.fg, c.bg);
  }
  return t;
}

}  // namespace

Rgb cube_rgb(int index) {
  if (index >= 232) {
    const auto v = static_cast<uint8_t>(8 + 10 * (index - 232));
    return Rgb{v, v, v};
  }
  const int n = index - 16;
  return Rgb{kCubeLevels[n / 36], kCubeLevels[n / 6 % 6], kCubeLevels[n % 6]};
}

double relative_luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrast_ratio(Rgb a, Rgb b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

CubeColours cube_colours(uint8_t attr) {
  static const std::array<CubeColours, 128> table = make_table();
  return table[attr & 0x7F];
}

}  // namespace tagset::platform
