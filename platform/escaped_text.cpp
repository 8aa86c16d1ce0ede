#include "platform/escaped_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace tagset::platform {

namespace {

void append_escape(const char* format, unsigned value, std::string* out) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  *out += buf;
}

// Code points that reorder or hide what follows them: the bidirectional embeddings,
// overrides and isolates, and the line and paragraph separators.
bool turns_text(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029 ||
         c == 0x200E || c == 0x200F || c == 0x061C;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) {
        append_escape("\\x%02x", b, &out);
      } else {
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    // One character: its bytes go on only when the whole of it is valid.
    cp437::Utf8Reader reader;
    char32_t c = 0;
    size_t j = i;
    int r = cp437::Utf8Reader::kMore;
    while (j < text.size() && r == cp437::Utf8Reader::kMore) r = reader.feed(static_cast<uint8_t>(text[j++]), &c);
    if (r != cp437::Utf8Reader::kDone) {
      append_escape("\\x%02x", b, &out);  // the lead byte; what follows is read anew
      ++i;
      continue;
    }
    if ((c >= 0x80 && c <= 0x9F) || turns_text(c)) {
      append_escape("\\u%04x", static_cast<unsigned>(c), &out);
    } else {
      out.append(text.substr(i, j - i));
    }
    i = j;
  }
  return out;
}

}  // namespace tagset::platform
