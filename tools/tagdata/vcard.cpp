#include "tools/tagdata/vcard.h"

#include "format/blanks.h"
#include "tools/tagdata/encoding.h"

namespace tagset::tagdata {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool same(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// Cuts `text` at `separator` where it is not inside double quotes.
std::vector<std::string_view> cut_outside_quotes(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (!quoted && text[i] == separator) {
      parts.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::string unquote(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

bool is_encoding_word(std::string_view w) {
  return same(w, "QUOTED-PRINTABLE") || same(w, "BASE64") || same(w, "8BIT") || same(w, "7BIT");
}

// One logical line "group.NAME;param=value;...:value"; false when it has no colon.
bool parse_property(std::string_view line, VcardProperty* p) {
  bool quoted = false;
  size_t colon = std::string_view::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == ':') {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return false;
  p->value = std::string(line.substr(colon + 1));
  const std::vector<std::string_view> head = cut_outside_quotes(line.substr(0, colon), ';');
  std::string name = trim_white_space(head[0]);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  if (name.empty()) return false;
  p->name = upper(name);
  for (size_t k = 1; k < head.size(); ++k) {
    const std::string param = trim_white_space(head[k]);
    if (param.empty()) continue;
    VcardParam vp;
    const size_t eq = param.find('=');
    std::string_view values = param;
    if (eq == std::string_view::npos) {
      vp.name = is_encoding_word(param) ? "ENCODING" : "TYPE";  // 2.1: "ADR;HOME;PREF:"
    } else {
      vp.name = upper(trim_white_space(std::string_view(param).substr(0, eq)));
      values = std::string_view(param).substr(eq + 1);
    }
    for (std::string_view v : cut_outside_quotes(values, ',')) vp.values.push_back(unquote(trim_white_space(v)));
    p->params.push_back(std::move(vp));
  }
  return true;
}

bool quoted_printable(const VcardProperty& p) { return p.has("ENCODING", "QUOTED-PRINTABLE"); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string decode_quoted_printable(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '=' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
      i += 2;
    } else if (!(s[i] == '=' && i + 1 == s.size())) {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool VcardProperty::has(std::string_view param, std::string_view wanted) const {
  for (const VcardParam& p : params) {
    if (p.name != upper(param)) continue;
    for (const std::string& v : p.values)
      if (same(v, wanted)) return true;
  }
  return false;
}

std::string VcardProperty::param(std::string_view param) const {
  for (const VcardParam& p : params)
    if (p.name == upper(param) && !p.values.empty()) return p.values.front();
  return "";
}

bool looks_like_vcard(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  return same(text.substr(0, 11), "BEGIN:VCARD");
}

std::vector<Vcard> read_vcards(std::string_view text, std::vector<CsvProblem>* problems) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The physical lines, without their line ends.
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    at = end + 1;
  }
  std::vector<Vcard> cards;
  Vcard card;
  bool in_card = false;
  int nested = 0;
  bool outside_reported = false;
  size_t i = 0;
  while (i < lines.size()) {
    const int line_no = static_cast<int>(i) + 1;
    std::string logical(lines[i++]);
    if (trim_white_space(logical).empty()) continue;
    // Folded lines go on with a blank or tab: 3.0 and 4.0 drop that one character,
    // 2.1 keeps it (it folds before a blank of the text).
    const bool keep_fold_blank = in_card && card.version == "2.1";
    while (i < lines.size() && !lines[i].empty() && (lines[i][0] == ' ' || lines[i][0] == '\t'))
      logical += keep_fold_blank ? lines[i++] : lines[i++].substr(1);
    VcardProperty p;
    p.line = line_no;
    const bool parsed = parse_property(logical, &p);
    // A QUOTED-PRINTABLE value ending in "=" goes on on the next line whatever it starts with.
    if (parsed && quoted_printable(p)) {
      while (!p.value.empty() && p.value.back() == '=' && i < lines.size()) {
        p.value.pop_back();
        p.value += lines[i++];
      }
    }
    // Base64 data (a photo) that a 2.1 writer did not fold: lines without a colon.
    if (parsed && (p.has("ENCODING", "BASE64") || p.has("ENCODING", "B"))) {
      while (i < lines.size() && !trim_white_space(lines[i]).empty() && lines[i].find(':') == std::string_view::npos) ++i;
    }
    const std::string value = parsed ? upper(trim_white_space(p.value)) : "";
    if (parsed && p.name == "BEGIN" && value == "VCARD") {
      if (in_card) {
        ++nested;
      } else {
        card = Vcard{};
        card.line = line_no;
        in_card = true;
      }
      continue;
    }
    if (parsed && p.name == "END" && value == "VCARD") {
      if (nested > 0) {
        --nested;
      } else if (in_card) {
        cards.push_back(std::move(card));
        in_card = false;
      } else {
        problems->push_back({line_no, "END:VCARD without BEGIN:VCARD"});
      }
      continue;
    }
    if (!in_card) {
      if (!outside_reported) problems->push_back({line_no, "text outside a card (BEGIN:VCARD ... END:VCARD)"});
      outside_reported = true;
      continue;
    }
    if (nested > 0) continue;
    if (!parsed) {
      card.problems.push_back({line_no, "not a vCard property line (NAME:value)"});
      continue;
    }
    if (p.name == "VERSION") {
      card.version = trim_white_space(p.value);
      if (card.version != "2.1" && card.version != "3.0" && card.version != "4.0")
        card.problems.push_back({line_no, "vCard version " + card.version + " is not read (2.1, 3.0 and 4.0 are)"});
      continue;
    }
    card.properties.push_back(std::move(p));
  }
  if (in_card) {
    card.problems.push_back({card.line, "the card is not closed (no END:VCARD)"});
    cards.push_back(std::move(card));
  }
  return cards;
}

bool vcard_text(const VcardProperty& p, const std::string& encoding, bool charset_of_raw, std::string* out,
                std::string* problem) {
  const bool qp = quoted_printable(p);
  const std::string bytes = qp ? decode_quoted_printable(p.value) : p.value;
  std::string charset = p.param("CHARSET");
  if (charset.empty() || (!qp && !charset_of_raw)) charset = qp || charset_of_raw ? encoding : "UTF-8";
  if (const std::string known = encoding_named(charset); !known.empty()) charset = known;
  CsvProblem why;
  if (to_utf8(bytes, upper(charset), out, &why)) return true;
  *problem = why.message;  // the property's line says where
  return false;
}

std::vector<std::string> vcard_split(std::string_view value, std::string_view separators) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      parts.back() += n == 'n' || n == 'N' ? '\n' : n;
    } else if (separators.find(c) != std::string_view::npos) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace tagset::tagdata
