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

namespace {

// The first lines of `text` that are not blank, without their line ends (CR LF, LF, or
// CR CR LF), at most `most`.
std::vector<std::string_view> first_lines(std::string_view text, size_t most) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size() && lines.size() < most;) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view l = text.substr(at, end - at);
    if (!trim_white_space(l).empty()) lines.push_back(l);
    at = end + 1;
  }
  return lines;
}

// A line before the first card that names the file's encoding: "ENCODING:UTF-8".
bool encoding_line(std::string_view line, std::string* name) {
  const std::string t = trim_white_space(line);
  for (std::string_view word : {"ENCODING:", "ENCODING=", "CHARSET:", "CHARSET="}) {
    if (same(std::string_view(t).substr(0, word.size()), word)) {
      *name = trim_white_space(std::string_view(t).substr(word.size()));
      return true;
    }
  }
  return false;
}

// Properties whose values no record holds and which can be large: pictures, sounds, keys.
bool unread_value(std::string_view name) {
  return name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY";
}

}  // namespace

bool looks_like_vcard(std::string_view text) {
  constexpr size_t kLook = 5;  // a declaration or two and some blank-looking lines before it
  for (std::string_view line : first_lines(text.substr(0, 4096), kLook)) {
    if (same(trim_white_space(line).substr(0, 11), "BEGIN:VCARD")) return true;
    std::string ignored;
    if (!encoding_line(line, &ignored)) return false;
  }
  return false;
}

std::string declared_encoding(std::string_view text) {
  for (std::string_view line : first_lines(text.substr(0, 4096), 5)) {
    std::string name;
    if (!encoding_line(line, &name)) return "";
    return name;
  }
  return "";
}

std::vector<Vcard> read_vcards(std::string_view text, std::vector<CsvProblem>* outside) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The physical lines, without their line ends.
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    at = end + 1;
  }
  std::vector<Vcard> cards;
  Vcard card;
  bool in_card = false;
  int nested = 0;
  int outside_from = 0, outside_lines = 0;  // the stretch of text outside the cards
  auto note_outside = [&]() {
    if (outside_lines == 0) return;
    std::string what = "text outside a card (BEGIN:VCARD ... END:VCARD)";
    if (outside_lines > 1) what += ", " + std::to_string(outside_lines) + " lines";
    outside->push_back({outside_from, what + ", left out"});
    outside_lines = 0;
  };
  size_t i = 0;
  while (i < lines.size()) {
    const int line_no = static_cast<int>(i) + 1;
    const std::string_view first = lines[i++];
    if (trim_white_space(first).empty()) continue;
    // A value no record holds is not gathered: a photo may be megabytes.
    std::string_view head = first.substr(0, first.find_first_of(":;"));
    if (const size_t dot = head.rfind('.'); dot != std::string_view::npos) head.remove_prefix(dot + 1);
    const bool skip_value = in_card && unread_value(upper(trim_white_space(head)));
    std::string logical(skip_value ? first.substr(0, first.find(':')) : first);
    // Folded lines go on with a blank or tab: 3.0 and 4.0 drop that one character,
    // 2.1 keeps it (it folds before a blank of the text).
    const bool keep_fold_blank = in_card && card.version == "2.1";
    while (i < lines.size() && !lines[i].empty() && (lines[i][0] == ' ' || lines[i][0] == '\t')) {
      if (!skip_value) logical += keep_fold_blank ? lines[i] : lines[i].substr(1);
      ++i;
    }
    if (skip_value && logical.back() != ':') logical += ':';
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
        note_outside();
        card = Vcard{};
        card.line = line_no;
        in_card = true;
      }
      continue;
    }
    if (parsed && p.name == "END" && value == "VCARD" && (in_card || nested > 0)) {
      if (nested > 0) {
        --nested;
      } else {
        cards.push_back(std::move(card));
        in_card = false;
      }
      continue;
    }
    if (!in_card) {
      // Before the first card, a line that declares the encoding is no stray text.
      std::string ignored;
      if (cards.empty() && outside_lines == 0 && encoding_line(first, &ignored)) continue;
      if (outside_lines++ == 0) outside_from = line_no;
      continue;
    }
    if (nested > 0) continue;
    if (!parsed) {
      // Most often the rest of the value before it, cut by a writer that did not fold.
      if (!card.properties.empty()) card.properties.back().stray_lines.push_back(line_no);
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
  note_outside();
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
