// Fuzz harness: the bytes a terminal sends, through the key decoder.
//
// Input: the first byte chooses the locale (bit 0: UTF-8) and how often the input
// "times out" (the other bits: a flush after every n-th byte, 0 never); the rest are
// the terminal's bytes. The decoders have a small table of a terminal's own sequences. Checked beside the sanitizers:
//   - every code that comes out is a key the application knows (or the break request);
//   - no more keys come out than bytes went in;
//   - after a flush nothing is pending, unless a paste is still open;
//   - a flush while nothing is pending changes nothing: the decoder run with such
//     flushes after every byte gives exactly the keys of a run without them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/require.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"

namespace {

using tagset::platform::KeyDecoder;
using tagset::platform::kBreakRequest;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const size_t stride = data[0] >> 1;
  ++data, --size;

  KeyDecoder plain(utf8), idle(utf8), timed(utf8);
  for (KeyDecoder* d : {&plain, &idle, &timed}) {
    namespace keys = tagset::platform::keys;
    d->add_sequence("\x1b" "A", keys::kUp);
    d->add_sequence("\x1b[25~", keys::f_key(3));
    d->add_sequence("\x1b[[A", keys::f_key(1));
    d->add_sequence("\x1bOd", keys::kCtrlLeft);
  }
  std::vector<uint16_t> a, b, c;
  for (size_t i = 0; i < size; ++i) {
    plain.feed(data[i], &a);
    idle.feed(data[i], &b);
    if (!idle.pending()) idle.flush(&b);
    timed.feed(data[i], &c);
    if (stride != 0 && (i + 1) % stride == 0) {
      timed.flush(&c);
      FUZZ_REQUIRE(!timed.pending() || timed.in_paste());
    }
  }
  plain.flush(&a);
  idle.flush(&b);
  timed.flush(&c);
  FUZZ_REQUIRE(a == b);
  for (const KeyDecoder* d : {&plain, &idle, &timed}) FUZZ_REQUIRE(!d->pending() || d->in_paste());
  for (const std::vector<uint16_t>* out : {&a, &c}) {
    FUZZ_REQUIRE(out->size() <= size);
    for (uint16_t code : *out) FUZZ_REQUIRE(code == kBreakRequest || tagset::platform::keys::is_known_key(code));
  }
  return 0;
}
