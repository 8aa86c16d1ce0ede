// Key values as the stations build them from a record, and key file names: what the
// checker compares each key file's entries with.
#include <algorithm>

#include "tools/tagdata/check.h"

namespace tagset::tagdata {

namespace {

constexpr uint8_t kKeepBlanks = 0x40;
constexpr uint8_t kNoCase = 0x20;
constexpr uint8_t kTypeByte = 4, kTypeShort = 6, kTypeLong = 7, kTypeDecimal = 8, kTypeReal = 9;

bool all_are(const char* p, size_t n, char v) {
  return std::all_of(p, p + n, [v](char c) { return c == v; });
}

}  // namespace

std::string key_file_name(const std::string& data_path, int n, bool index_key) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const size_t slash = data_path.rfind('/');
  const size_t dot = data_path.rfind('.');
  std::string base =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? data_path.substr(0, dot) : data_path;
  return base + "." + (index_key ? "I" : "K") + kDigits[(n / 36) % 36] + kDigits[n % 36];
}

std::string key_value_of(const KeyLayout& key, const uint8_t* data, const std::string& collation) {
  std::string out(key.length, '\0');
  size_t at = 0;
  for (const KeyLayout::Component& c : key.components) {
    const size_t n = std::min<size_t>(c.length, key.length - at);
    if (n == 0) continue;
    const uint8_t* in = data + c.offset;
    char* o = out.data() + at;
    switch (n == 8 || c.type != kTypeReal ? c.type : 0) {  // a real of another size: its bytes
      case kTypeByte:
        o[0] = static_cast<char>(in[0]);
        break;
      case kTypeShort:
      case kTypeLong:  // big-endian, sign bit turned over
        for (size_t i = 0; i < n; ++i) o[i] = static_cast<char>(in[n - 1 - i]);
        o[0] = static_cast<char>(o[0] ^ 0x80);
        break;
      case kTypeReal: {
        for (size_t i = 0; i < 8; ++i) o[i] = static_cast<char>(in[7 - i]);
        const bool negative = static_cast<uint8_t>(o[0]) & 0x80;
        for (size_t i = 0; i < n; ++i) o[i] = static_cast<char>(negative ? ~o[i] : (i == 0 ? o[i] | 0x80 : o[i]));
        break;
      }
      case kTypeDecimal: {
        const bool negative = in[0] & 0x80;
        for (size_t i = 0; i < n; ++i) o[i] = static_cast<char>(negative ? ~in[i] : in[i]);
        if (!negative) o[0] = static_cast<char>(o[0] | 0x80);
        break;
      }
      default:
        for (size_t i = 0; i < n; ++i) {
          uint8_t ch = in[i];
          if ((key.flags & kNoCase) && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 32);
          if (!collation.empty()) ch = static_cast<uint8_t>(collation[ch]);
          o[i] = static_cast<char>(ch);
        }
    }
    at += n;
  }
  return out;
}

bool key_leaves_out(const KeyLayout& key, const std::string& value, const std::string& collation) {
  if (key.flags & kKeepBlanks) return false;
  const char blank = collation.empty() ? ' ' : collation[' '];
  size_t at = 0;
  for (const KeyLayout::Component& c : key.components) {
    const size_t n = std::min<size_t>(c.length, key.length - at);
    if (n == 0) continue;
    const char* v = value.data() + at;
    bool blank_part;
    switch (n == 8 || c.type != kTypeReal ? c.type : 0) {
      case kTypeByte:
        blank_part = v[0] == 0;
        break;
      case kTypeShort:
      case kTypeLong:
      case kTypeDecimal:
        blank_part = static_cast<uint8_t>(v[0]) == 0x80 && all_are(v + 1, n - 1, 0);
        break;
      case kTypeReal:
        blank_part = (static_cast<uint8_t>(v[0]) == 0x80 && all_are(v + 1, n - 1, 0)) ||
                     (static_cast<uint8_t>(v[0]) == 0x7F && all_are(v + 1, n - 1, '\xFF'));
        break;
      default:
        blank_part = all_are(v, n, blank);
    }
    if (!blank_part) return false;
    at += n;
  }
  return true;
}

}  // namespace tagset::tagdata
