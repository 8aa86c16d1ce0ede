// Key values: each component encoded so that a plain unsigned byte comparison of
// whole values sorts records in the component types' own order.
#include <cstring>

#include "core/runtime.h"
#include "files/internal.h"

namespace tagset::files {

namespace {

const uint8_t* collation() { return rt().options_loaded ? rt().options.data() : nullptr; }

// Upper case by the options block's case alphabets (lower-case letter i becomes
// upper-case letter i), worked out once per run; plain a-z without a loaded block.
const std::array<uint8_t, 256>& upper_map(FileTable& t) {
  if (t.upper_ready) return t.upper;
  for (int c = 0; c < 256; ++c) t.upper[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (rt().options_loaded) {
    for (int c = 0; c < 256; ++c) t.upper[c] = static_cast<uint8_t>(c);
    const uint8_t* upper_abc = rt().options.data() + 256;
    const uint8_t* lower_abc = rt().options.data() + 307;
    for (size_t i = 0; i < 51 && lower_abc[i] != 0 && upper_abc[i] != 0; ++i) t.upper[lower_abc[i]] = upper_abc[i];
  }
  t.upper_ready = true;
  return t.upper;
}

// Little-endian integer bytes, big-endian out, top bit of the first byte inverted.
void encode_integer(const uint8_t* in, size_t n, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) out[i] = in[n - 1 - i];
  out[0] ^= 0x80;
}

void encode_real(const uint8_t* in, uint8_t* out) {
  for (size_t i = 0; i < 8; ++i) out[i] = in[7 - i];
  if (out[0] & 0x80) {
    for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(~out[i]);
  } else {
    out[0] |= 0x80;
  }
}

void encode_decimal(const uint8_t* in, size_t n, uint8_t* out) {
  if (in[0] & 0x80) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(~in[i]);
  } else {
    std::memcpy(out, in, n);
    out[0] |= 0x80;
  }
}

bool all_are(const uint8_t* p, size_t n, uint8_t v) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != v) return false;
  return true;
}

}  // namespace

KeyEncoder::KeyEncoder() : KeyEncoder(table()) {}
KeyEncoder::KeyEncoder(FileTable& t) : collation_(collation()), upper_(&upper_map(t)) {}

void KeyEncoder::encode(const KeyControl& k, const uint8_t* record, uint8_t* out) const {
  const uint8_t* table = collation_;
  const std::array<uint8_t, 256>& upper = *upper_;
  std::memset(out, 0, k.length);
  size_t at = 0;
  for (const Component& c : k.comps) {
    const size_t n = std::min<size_t>(c.length, k.length - at);
    const uint8_t* in = record + c.offset;
    uint8_t* o = out + at;
    switch (c.type) {
      case kTypeByte:
        o[0] = in[0];
        break;
      case kTypeShort:
      case kTypeLong:
        encode_integer(in, n, o);
        break;
      case kTypeReal:
        encode_real(in, o);
        break;
      case kTypeDecimal:
        encode_decimal(in, n, o);
        break;
      default:  // strings, groups, pictures and type codes carried as declared
        for (size_t i = 0; i < n && i < 300; ++i) {
          uint8_t ch = in[i];
          if (k.flags & kKeyNoCase) ch = upper[ch];
          if (table) ch = table[ch];
          o[i] = ch;
        }
    }
    at += n;
  }
}

std::vector<uint8_t> build_key_value(const KeyControl& k, const uint8_t* record) {
  std::vector<uint8_t> out(k.length);
  KeyEncoder().encode(k, record, out.data());
  return out;
}

bool is_blank_key(const KeyControl& k, const uint8_t* value) {
  const uint8_t* table = collation();
  const uint8_t blank = table ? table[' '] : ' ';
  size_t at = 0;
  for (const Component& c : k.comps) {
    const size_t n = std::min<size_t>(c.length, k.length - at);
    const uint8_t* v = value + at;
    bool blank_part = false;
    switch (c.type) {
      case kTypeByte:
        blank_part = v[0] == 0;
        break;
      case kTypeShort:
      case kTypeLong:
      case kTypeDecimal:
        blank_part = v[0] == 0x80 && all_are(v + 1, n - 1, 0);
        break;
      case kTypeReal:  // +0 and -0
        blank_part = (v[0] == 0x80 && all_are(v + 1, 7, 0)) || (v[0] == 0x7F && all_are(v + 1, 7, 0xFF));
        break;
      default:
        blank_part = all_are(v, n, blank);
    }
    if (!blank_part) return false;
    at += n;
  }
  return true;
}

void save_key_values(FileControl& fc) {
  const KeyEncoder encoder(*fc.table);
  for (KeyControl& k : fc.keys) {
    k.saved.resize(k.length);
    encoder.encode(k, fc.record(), k.saved.data());
  }
}

}  // namespace tagset::files
