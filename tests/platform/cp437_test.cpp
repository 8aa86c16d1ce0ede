#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace tagset::platform::cp437 {
namespace {

TEST(Cp437, EveryGlyphRoundTripsThroughUnicodeAndUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = to_unicode(static_cast<uint8_t>(b));
    EXPECT_GE(cp, U' ') << "byte " << b << " must be a glyph, never a control code";
    EXPECT_NE(cp, 0x7F);
    EXPECT_EQ(from_unicode(cp), b) << "byte " << b;
    all.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(from_utf8(to_utf8(all)), all);
  EXPECT_EQ(to_unicode(0x00), U' ');
}

TEST(Cp437, KnownGlyphs) {
  EXPECT_EQ(to_utf8("\xC9\xCD\xBB\xBA\xC8\xBC"), "╔═╗║╚╝");
  EXPECT_EQ(to_utf8("\xDA\xC4\xBF\xB3\xC0\xD9\xC5"), "┌─┐│└┘┼");
  EXPECT_EQ(to_utf8("\xB0\xB1\xB2\xDB\xDC\xDF"), "░▒▓█▄▀");
  EXPECT_EQ(to_utf8("\x0F\x18\x19\x1A\x1B\x10\x11\x7F"), "☼↑↓→←►◄⌂");
  EXPECT_EQ(to_utf8("\x81\x8E\x9A\xE1\xF8\xFF"), "üÄÜß°\u00A0");
}

TEST(Cp437, Utf8InputKeepsMappableCharactersAndDropsTheRest) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Müller", "M\x81ller"},
      {"Straße 5", "Stra\xE1" "e 5"},
      {"β μ", "\xE1 \xE6"},              // look-alikes
      {"a€b✓c", "abc"},                   // no byte for these
      {"a\x01\tb\x7F", "ab"},             // control characters are not text
      {"x\xC3(y", "x(y"},                 // a character cut short keeps the byte that cut it
      {"\xC0\xAF\xE0\x80\xAFz", "z"},     // overlong forms
      {"\xED\xA0\x80z", "z"},             // a surrogate
      {"\x80\xBFok", "ok"},               // stray continuation bytes
      {"\xF0\x9F\x98\x80!", "!"},         // four-byte character without a byte
  };
  for (const auto& c : cases) EXPECT_EQ(from_utf8(c.in), c.out) << c.in;
}

TEST(Cp437, AsciiFallbackIsPrintableWithLinesAsPlusMinusBar) {
  for (int b = 0; b < 256; ++b) {
    const char a = to_ascii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
  }
  std::string box;
  for (char c : std::string("\xDA\xC4\xBF\xB3\xC9\xCD\xBB\xBA\xC5\xCE\xDB")) box += to_ascii(static_cast<uint8_t>(c));
  EXPECT_EQ(box, "+-+|+=+|++#");
  EXPECT_EQ(to_ascii(0x81), 'u');
  EXPECT_EQ(to_ascii('Q'), 'Q');
}

}  // namespace
}  // namespace tagset::platform::cp437
