#include "platform/colours.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tagset::platform
