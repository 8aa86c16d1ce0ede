// The string operations: concatenation, centring and clipping.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "core/value.h"
#include "format/blanks.h"

namespace tagset {

namespace {
constexpr size_t kStringMax = 255;  // longest string intermediate
}

std::string concatenate(std::string_view a, std::string_view b) {
  std::string out(a.substr(0, kStringMax));
  out.append(b.substr(0, kStringMax - out.size()));
  return out;
}

std::string centre(std::string_view text, int width) {
  const size_t w = width < 0 ? std::min(text.size(), kStringMax) : std::min<size_t>(width, kStringMax);
  std::string out = padded(text, w);
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return out;
  const size_t last = out.find_last_not_of(' ');
  const size_t length = last - first + 1;
  const size_t shift = (w - length + 1) / 2;  // an odd amount of room puts the extra blank on the left
  std::string centred(w, ' ');
  std::copy_n(out.begin() + first, length, centred.begin() + shift);
  return centred;
}

std::string clip(std::string_view text) { return trim_trailing_blanks(text); }

}  // namespace tagset
