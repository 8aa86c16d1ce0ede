#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tagset::platform::cp437 {

namespace {

// Unicode for every byte. 0x00 is shown as a blank; 0x20-0x7E are ASCII.
constexpr char32_t kLow[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};
constexpr char32_t kHigh[129] = {
    U'⌂',  // 0x7F
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// ASCII stand-ins for 0x00-0x1F and 0x7F-0xFF.
constexpr char kLowAscii[] = " oo****o#o#??%%*><|!PS-|^v><L-^v";
constexpr char kHighAscii[] =
    "^"                  // 7F
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--24!<>"   // A0
    ":%#";               // B0-B2; the lines and blocks from B3 on are classified in to_ascii
static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 0xB3 - 0x7F + 1);

// Look-alikes accepted on input beside the table's own characters.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'Ω', 0xEA}, {U'∑', 0xE4}, {U'ϕ', 0xED}, {U'∈', 0xEE},
    {U'⋅', 0xFA}, {U'∅', 0xED},
};

struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 256 + sizeof(kAliases) / sizeof(kAliases[0])> entries{};
  size_t count = 0;
  Reverse() {
    for (int b = 1; b < 256; ++b) {
      if (b == 0x20) continue;
      entries[count++] = {to_unicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
    }
    entries[count++] = {U' ', 0x20};
    for (const auto& a : kAliases) entries[count++] = a;
    // Stable so that a table character wins over an alias with the same code point.
    std::stable_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  }
};

const Reverse& reverse() {
  static const Reverse r;
  return r;
}

}  // namespace

char32_t to_unicode(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b < 0x7F) return b;
  return kHigh[b - 0x7F];
}

char to_ascii(uint8_t b) {
  if (b < 0x20) return kLowAscii[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b < 0xB3) return kHighAscii[b - 0x7F];
  switch (b) {
    case 0xB3: case 0xBA: return '|';
    case 0xC4: return '-';
    case 0xCD: return '=';
    case 0xDB: case 0xFE: return '#';
    case 0xDC: return '_';
    case 0xDD: case 0xDE: return '|';
    case 0xDF: return '"';
    default: break;
  }
  if (b < 0xDB) return '+';  // corners, tees and crossings of single and double lines
  constexpr char kGreek[] = "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
  static_assert(sizeof(kGreek) == 33);
  return b >= 0xE0 ? kGreek[b - 0xE0] : '?';
}

int from_unicode(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return -1;
  if (cp < 0x7F) return static_cast<int>(cp);
  const Reverse& r = reverse();
  const auto* begin = r.entries.data();
  const auto* end = begin + r.count;
  const auto* it = std::lower_bound(begin, end, cp, [](const auto& e, char32_t c) { return e.first < c; });
  if (it != end && it->first == cp) return it->second;
  return -1;
}

void append_utf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string to_utf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size() * 2);
  for (char c : cp437_text) append_utf8(to_unicode(static_cast<uint8_t>(c)), &out);
  return out;
}

int Utf8Reader::feed(uint8_t b, char32_t* cp) {
  if (need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--need_ > 0) return kMore;
      if (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) return kDropped;
      *cp = cp_;
      return kDone;
    }
    need_ = 0;
    return kBroken;  // the sequence was cut short by `b`, which starts something new
  }
  if (b < 0x80) {
    *cp = b;
    return kDone;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    need_ = 1, cp_ = b & 0x1F, min_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need_ = 2, cp_ = b & 0x0F, min_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need_ = 3, cp_ = b & 0x07, min_ = 0x10000;
  } else {
    return kDropped;  // a stray continuation byte or a byte that never starts a character
  }
  return kMore;
}

std::string from_utf8(std::string_view utf8_text) {
  std::string out;
  Utf8Reader reader;
  for (size_t i = 0; i < utf8_text.size(); ++i) {
    char32_t cp = 0;
    int r = reader.feed(static_cast<uint8_t>(utf8_text[i]), &cp);
    if (r == Utf8Reader::kBroken) r = reader.feed(static_cast<uint8_t>(utf8_text[i]), &cp);
    if (r != Utf8Reader::kDone) continue;
    const int b = from_unicode(cp);
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace tagset::platform::cp437
