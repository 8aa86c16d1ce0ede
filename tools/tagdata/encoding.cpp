#include "tools/tagdata/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>

#include "platform/cp437.h"

namespace tagset::tagdata {

namespace {

int line_of(std::string_view bytes, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
  return line;
}

// UTF-16 after its byte order mark; `big` for FE FF.
bool utf16_to_utf8(std::string_view bytes, bool big, std::string* out, CsvProblem* problem) {
  out->clear();
  int line = 1;
  auto unit = [&](size_t at) {
    const auto a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<char32_t>(big ? a << 8 | b : b << 8 | a);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      *problem = {line, "half of a UTF-16 character pair"};
      return false;
    }
    if (c == U'\n') ++line;
    platform::cp437::append_utf8(c, out);
  }
  if (i < bytes.size()) {
    *problem = {line, "the file ends within a UTF-16 character"};
    return false;
  }
  return true;
}

}  // namespace

std::string encoding_named(std::string_view word) {
  std::string w;
  for (char c : word)
    if (c != '-' && c != '_') w += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (w == "utf8") return "UTF-8";
  if (w == "cp1252" || w == "windows1252") return "CP1252";
  if (w == "latin1" || w == "iso88591") return "ISO-8859-1";
  return "";
}

bool to_utf8(std::string_view bytes, const std::string& encoding, std::string* out, CsvProblem* problem) {
  if (encoding.empty() || encoding == "UTF-8") {
    out->assign(bytes);
    return true;
  }
  iconv_t cd = ::iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *problem = {1, "the character set " + encoding + " is not known"};
    return false;
  }
  out->clear();
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char buf[4096];
  bool ok = true;
  while (in_left > 0) {
    char* o = buf;
    size_t o_left = sizeof buf;
    const size_t r = ::iconv(cd, &in, &in_left, &o, &o_left);
    out->append(buf, static_cast<size_t>(o - buf));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      const size_t at = bytes.size() - in_left;
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<uint8_t>(bytes[at])));
      *problem = {line_of(bytes, at), std::string("the byte ") + hex + " is no character of " + encoding};
      ok = false;
      break;
    }
  }
  ::iconv_close(cd);
  return ok;
}

namespace {

enum class Utf16 { kNo, kLittle, kBig };

bool has_bom(std::string_view bytes) { return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF"; }

Utf16 utf16_form(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16::kLittle;
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16::kBig;
  // Without a byte order mark: mostly pairs of a zero and a non-zero byte, the zero on
  // one side only. UTF-8 and the single-byte sets hold no zero bytes at all.
  constexpr size_t kLook = 512, kFewestPairs = 8;
  const size_t pairs = std::min(bytes.size(), kLook) / 2;
  if (pairs < kFewestPairs) return Utf16::kNo;
  size_t zero_first = 0, zero_second = 0;
  for (size_t i = 0; i < pairs; ++i) {
    const bool a = bytes[2 * i] == '\0', b = bytes[2 * i + 1] == '\0';
    zero_first += a && !b;
    zero_second += b && !a;
  }
  if (zero_first * 10 >= pairs * 7 && zero_second * 20 <= pairs) return Utf16::kBig;
  if (zero_second * 10 >= pairs * 7 && zero_first * 20 <= pairs) return Utf16::kLittle;
  return Utf16::kNo;
}

}  // namespace

bool is_utf16(std::string_view bytes) { return utf16_form(bytes) != Utf16::kNo; }

bool file_to_utf8(std::string_view bytes, const std::string& encoding, std::string* out, CsvProblem* problem) {
  if (const Utf16 form = utf16_form(bytes); form != Utf16::kNo)
    return utf16_to_utf8(bytes.substr(has_bom(bytes) ? 2 : 0), form == Utf16::kBig, out, problem);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return to_utf8(bytes, encoding, out, problem);
}

}  // namespace tagset::tagdata
