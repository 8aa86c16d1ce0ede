#include "platform/colours.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cube_colours.h"

namespace tagset::platform {
namespace {

TEST(Colours, AttributesBecomeAnsiColoursWithRedAndBlueSwapped) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},     // light grey on black
      {0x01, "\x1b[0;34;40m"},     // PC blue is ANSI 4
      {0x04, "\x1b[0;31;40m"},     // PC red is ANSI 1
      {0x03, "\x1b[0;36;40m"},     // cyan stays 6
      {0x06, "\x1b[0;33;40m"},     // brown is ANSI yellow
      {0x1F, "\x1b[0;97;44m"},     // bright white on blue
      {0x4E, "\x1b[0;93;41m"},     // yellow on red
      {0x70, "\x1b[0;30;47m"},     // reverse
      {0x8C, "\x1b[0;91;40;5m"},   // blinking light red
      {0xF9, "\x1b[0;94;47;5m"},   // blink bit is not a bright background
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_for_attribute(c.attr, ColourMode::kColour), c.sgr) << int(c.attr);
}

TEST(Colours, MonochromeMapping) {
  struct Case {
    uint8_t in, out;
  } cases[] = {
      {0x07, 0x07}, {0x17, 0x07}, {0x1E, 0x0F},  // bright on dark: bright normal
      {0x70, 0x70}, {0x6F, 0x78}, {0x3E, 0x78},  // bright on a light background: bright reverse
      {0x2F, 0x0F}, {0x27, 0x07}, {0x21, 0x07},  // green counts as dark
      {0x01, 0x01}, {0x09, 0x09}, {0x81, 0x81},  // underline stays, with bright and blink
      {0x00, 0x00}, {0x44, 0x00}, {0xC4, 0x00},  // foreground = background: invisible
      {0x10, 0x70},                              // black on blue: reverse
      {0x47, 0x07}, {0x52, 0x07},                // on red or magenta: normal
      {0x31, 0x70}, {0x60, 0x70}, {0x74, 0x70},  // on cyan, brown, white: reverse
      {0x87, 0x87},                              // blink kept
  };
  for (const auto& c : cases) EXPECT_EQ(monochrome_attribute(c.in), c.out) << std::hex << int(c.in);
  for (int a = 0; a < 256; ++a) {
    const uint8_t once = monochrome_attribute(static_cast<uint8_t>(a));
    EXPECT_EQ(monochrome_attribute(once), once) << "mapping twice must change nothing: " << a;
  }
}

TEST(Colours, MonochromeSgrUsesNoColours) {
  EXPECT_EQ(sgr_for_attribute(0x1E, ColourMode::kMonochrome), "\x1b[0;1m");
  EXPECT_EQ(sgr_for_attribute(0x70, ColourMode::kMonochrome), "\x1b[0;7m");
  EXPECT_EQ(sgr_for_attribute(0x01, ColourMode::kMonochrome), "\x1b[0;4m");
  EXPECT_EQ(sgr_for_attribute(0xF0, ColourMode::kMonochrome), "\x1b[0;7;5m");
  EXPECT_TRUE(monochrome_invisible(0x22));
  EXPECT_FALSE(monochrome_invisible(0x07));
}

TEST(Colours, RemappingLooksUpEachNibbleOnItsOwn) {
  uint8_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = static_cast<uint8_t>(i);
  table[0x1] = 0x4;  // blue shown as red
  table[0x9] = 0xF;  // the background nibble 9 is blue with the blink bit
  table[0xE] = 0x0;
  EXPECT_EQ(remap_attribute(table, 0x1E), 0x40);
  EXPECT_EQ(remap_attribute(table, 0x91), 0xF4);
  EXPECT_EQ(remap_attribute(table, 0x07), 0x07);
}

TEST(Colours, TwoHundredFiftySixAndDirectColoursComeFromTheFixedTable) {
  EXPECT_EQ(sgr_for_attribute(0x1F, ColourMode::k256), "\x1b[0;38;5;231;48;5;19m");  // white on blue
  EXPECT_EQ(sgr_for_attribute(0x1F, ColourMode::kDirect), "\x1b[0;38;2;255;255;255;48;2;0;0;175m");
  EXPECT_EQ(sgr_for_attribute(0xCE, ColourMode::k256), "\x1b[0;38;5;227;48;5;124;5m");  // blinking yellow on red
  // Kept as they are: nothing meant to show, and dark grey on black (shadows).
  EXPECT_EQ(sgr_for_attribute(0x33, ColourMode::k256), "\x1b[0;38;5;37;48;5;37m");
  EXPECT_EQ(sgr_for_attribute(0x08, ColourMode::k256), "\x1b[0;38;5;240;48;5;16m");
}

// The default sixteen colours of the terminals met most often (each one's documented
// defaults), which SGR colours 30-37, 40-47 and 90-97 and the table's entries 0-15 show.
struct Palette {
  const char* name;
  uint32_t colours[16];
};
const Palette kPalettes[] = {
    {"xterm", {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
               0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff}},
    {"kitty", {0x000000, 0xcc0403, 0x19cb00, 0xcecb00, 0x0d73cc, 0xcb1ed1, 0x0dcdcd, 0xdddddd,
               0x767676, 0xf2201f, 0x23fd00, 0xfffd00, 0x1a8fff, 0xfd28ff, 0x14ffff, 0xffffff}},
    {"alacritty", {0x1d1f21, 0xcc6666, 0xb5bd68, 0xf0c674, 0x81a2be, 0xb294bb, 0x8abeb7, 0xc5c8c6,
                   0x666666, 0xd54e53, 0xb9ca4a, 0xe7c547, 0x7aa6da, 0xc397d8, 0x70c0b1, 0xeaeaea}},
    {"xfce4-terminal (VTE)", {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
                              0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff}},
    {"gnome-terminal (VTE)", {0x171421, 0xc01c28, 0x26a269, 0xa2734c, 0x12488b, 0xa347ba, 0x2aa1b3, 0xd0cfcc,
                              0x5e5c64, 0xf66151, 0x33da7a, 0xe9ad0c, 0x2a7bde, 0xc061cb, 0x33c7de, 0xffffff}},
};

Rgb rgb_of(uint32_t v) {
  return Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
Rgb table_entry(const Palette& p, int n) { return n < 16 ? rgb_of(p.colours[n]) : cube_rgb(n); }

// The colours a terminal with palette `p` shows for an SGR sequence "\x1b[0;...m".
std::pair<Rgb, Rgb> shown(const Palette& p, const std::string& sgr) {
  std::vector<int> n;
  for (size_t at = 2; at < sgr.size() - 1;) {
    const size_t end = sgr.find_first_of(";m", at);
    n.push_back(std::stoi(sgr.substr(at, end - at)));
    at = end + 1;
  }
  Rgb fg = table_entry(p, 7), bg = table_entry(p, 0);
  for (size_t i = 0; i < n.size(); ++i) {
    Rgb* which = n[i] == 38 ? &fg : n[i] == 48 ? &bg : nullptr;
    if (which != nullptr && n.at(i + 1) == 5) {
      *which = table_entry(p, n.at(i + 2));
      i += 2;
    } else if (which != nullptr && n.at(i + 1) == 2) {
      *which = Rgb{static_cast<uint8_t>(n.at(i + 2)), static_cast<uint8_t>(n.at(i + 3)), static_cast<uint8_t>(n.at(i + 4))};
      i += 4;
    } else if (n[i] >= 30 && n[i] <= 37) {
      fg = table_entry(p, n[i] - 30);
    } else if (n[i] >= 90 && n[i] <= 97) {
      fg = table_entry(p, n[i] - 90 + 8);
    } else if (n[i] >= 40 && n[i] <= 47) {
      bg = table_entry(p, n[i] - 40);
    }
  }
  return {fg, bg};
}

// Where the terminal has 256 colours or direct colour, every attribute reads: its text
// stands out from its background by at least 4.5:1 in every one of these palettes, the
// list's bar (dark grey on cyan) and the help windows' titles (light cyan on blue) first
// of all. Only what is meant not to show, or to show dim, is left.
TEST(Colours, EveryAttributeReadsInTheCommonPalettes) {
  const struct {
    uint8_t attr;
    const char* what;
  } named[] = {{0x38, "the list's bar"}, {0x1B, "a help window's title and footer"}, {0x1F, "help text"},
               {0x1E, "a help hot spot"}, {0x70, "a selected field"}, {0x60, "a form's frame"}};
  for (const ColourMode mode : {ColourMode::k256, ColourMode::kDirect}) {
    for (const Palette& p : kPalettes) {
      SCOPED_TRACE(std::string(p.name) + (mode == ColourMode::k256 ? ", 256 colours" : ", direct colour"));
      for (const auto& n : named) {
        const auto [fg, bg] = shown(p, sgr_for_attribute(n.attr, mode));
        EXPECT_GE(contrast_ratio(fg, bg), kMinContrast) << n.what;
      }
      for (int a = 0; a < 256; ++a) {
        const int fg_colour = a & 0x0F, bg_colour = (a >> 4) & 0x07;
        if (fg_colour == bg_colour || (fg_colour == 8 && bg_colour == 0)) continue;
        const auto [fg, bg] = shown(p, sgr_for_attribute(static_cast<uint8_t>(a), mode));
        EXPECT_GE(contrast_ratio(fg, bg), kMinContrast) << std::hex << a;
      }
    }
  }
}

TEST(Colours, ContrastRatioIsWcags) {
  EXPECT_DOUBLE_EQ(contrast_ratio(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio(Rgb{9, 9, 9}, Rgb{9, 9, 9}), 1.0);
  EXPECT_NEAR(contrast_ratio(Rgb{0x77, 0x77, 0x77}, Rgb{255, 255, 255}), 4.48, 0.01);  // the 4.5 borderline grey
  EXPECT_EQ(cube_rgb(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(cube_rgb(196), (Rgb{255, 0, 0}));
  EXPECT_EQ(cube_rgb(110), (Rgb{135, 175, 215}));
  EXPECT_EQ(cube_rgb(232), (Rgb{8, 8, 8}));
  EXPECT_EQ(cube_rgb(255), (Rgb{238, 238, 238}));
}

}  // namespace
}  // namespace tagset::platform
