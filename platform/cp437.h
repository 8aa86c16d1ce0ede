// Code page 437: the display character set, its Unicode form and an ASCII stand-in.
// Every one of the 256 bytes is a glyph (0x00 shows as a blank; 0x01-0x1F and 0x7F are
// the PC's symbols, never control codes).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tagset::platform::cp437 {

// The Unicode code point that shows byte `b`.
char32_t to_unicode(uint8_t b);

// A printable ASCII character that stands in for `b` where Unicode cannot be shown:
// + - = | for box lines, # for blocks, letters without their accents, and so on.
char to_ascii(uint8_t b);

// The byte for a Unicode code point, or -1 when code page 437 has no such character.
// Besides the 256 glyphs, a few look-alikes are accepted (Greek beta for sharp s, ...).
// Control characters (below U+0020 and U+007F) map to -1, as they are never typed text.
int from_unicode(char32_t cp);

// Appends the UTF-8 form of `cp` to `out`.
void append_utf8(char32_t cp, std::string* out);

// Reads UTF-8 one byte at a time. Overlong forms, surrogates and stray bytes are dropped.
class Utf8Reader {
 public:
  enum Result { kMore, kDone, kDropped, kBroken };
  // kDone: *cp holds a code point. kMore: the character goes on. kDropped: the bytes so far
  // were malformed and are gone. kBroken: `b` cut a character short; that character is gone
  // and `b` must be fed again as the start of whatever follows.
  int feed(uint8_t b, char32_t* cp);
  bool in_character() const { return need_ > 0; }
  void reset() { need_ = 0; }

 private:
  int need_ = 0;
  char32_t cp_ = 0;
  char32_t min_ = 0;
};

// Code page 437 bytes as UTF-8 text.
std::string to_utf8(std::string_view cp437_text);

// UTF-8 text as code page 437 bytes; characters without a byte, and malformed
// sequences, are dropped.
std::string from_utf8(std::string_view utf8_text);

}  // namespace tagset::platform::cp437
