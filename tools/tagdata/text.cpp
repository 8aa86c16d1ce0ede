#include "tools/tagdata/text.h"

#include <cstdio>

#include "format/blanks.h"
#include "platform/cp437.h"
#include "schema/field_widths.h"

namespace tagset::tagdata {

namespace {

constexpr const char* kNotUtf8 =
    "not valid UTF-8; a file saved as Windows-1252 or Latin-1 imports with --encoding cp1252 or --encoding latin1";

}  // namespace

bool utf8_to_cp437(std::string_view utf8, std::string* out, std::string* problem) {
  namespace cp = platform::cp437;
  cp::Utf8Reader reader;
  out->clear();
  for (char ch : utf8) {
    char32_t c = 0;
    const int r = reader.feed(static_cast<uint8_t>(ch), &c);
    if (r == cp::Utf8Reader::kMore) continue;
    if (r != cp::Utf8Reader::kDone) {
      *problem = kNotUtf8;
      return false;
    }
    const int b = cp::from_unicode(c);
    if (b < 0) {
      if (c == U'\n' || c == U'\r') {
        *problem = "a line break cannot be stored in a field";
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 form", static_cast<unsigned>(c));
        *problem = buf;
      }
      return false;
    }
    out->push_back(static_cast<char>(b));
  }
  if (reader.in_character()) {
    *problem = kNotUtf8;
    return false;
  }
  return true;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool phone_digits(std::string_view text, std::string* digits, std::string* problem) {
  constexpr size_t kMostDigits = schema::kPhoneDigits;
  const std::string trimmed = trim_blanks(text);
  std::string_view t = trimmed;
  // A number cell saved by a spreadsheet.
  if (t.size() > 2 && t.substr(t.size() - 2) == ".0" && all_digits(t.substr(0, t.size() - 2)))
    t.remove_suffix(2);
  digits->clear();
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (c >= '0' && c <= '9') {
      digits->push_back(c);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0x80) {
      *problem = "a phone number is digits; letters are not taken";
      return false;
    }
  }
  if (digits->size() == kMostDigits && (*digits)[0] == '1' && !all_digits(t)) digits->erase(0, 1);
  if (digits->size() > kMostDigits) {
    *problem = "a phone number is at most " + std::to_string(kMostDigits) + " digits";
    return false;
  }
  return true;
}

std::pair<std::string, std::string> address_lines(const std::vector<std::string>& parts, const std::string& po_box) {
  std::vector<std::string> lines;
  auto add = [&](std::string_view text) {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view l = text.substr(0, end);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      if (std::string t = trim_blanks(l); !t.empty()) lines.push_back(std::move(t));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  };
  for (const std::string& p : parts) add(p);
  const std::string box = trim_blanks(po_box);
  add(all_digits(box) ? "PO Box " + box : box);
  std::pair<std::string, std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      out.first = lines[0];
    } else {
      out.second += (i > 1 ? ", " : "") + lines[i];
    }
  }
  return out;
}

}  // namespace tagset::tagdata
