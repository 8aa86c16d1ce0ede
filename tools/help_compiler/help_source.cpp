// Help source reader.
//
// The syntax is kHelpSourceSyntax in help_source.h.
#include "tools/help_compiler/help_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "format/blanks.h"

namespace tagset::tools {
namespace {

using screen::HelpTopic;
using screen::HotSpot;

struct Colours {
  std::uint8_t text = 0x1F;
  std::uint8_t frame = 0x1E;
  std::uint8_t hot = 0x1B;
  std::uint8_t selected = 0x70;
};

struct PendingHotSpot {
  int line;
  int row, col, length;  // row/col in the window
  std::string target;
  char letter;  // 0: take it from the text under the hot spot
};

struct Row {
  int line;
  bool rule;
  std::string text;  // expanded
};

struct Pending {
  int line = 0;
  std::string name;
  int height = 0;  // 0: fit the text
  int width = 0;
  bool fixed = false;
  int row = 0, col = 0;
  Colours colours;
  std::string title, footer;
  int title_line = 0, footer_line = 0;
  std::vector<Row> rows;
  std::vector<PendingHotSpot> hot_spots;
  std::optional<PendingHotSpot> link;
};

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool to_int(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool to_attr(std::string s, std::uint8_t& v) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
  if (!s.empty() && (s.back() == 'h' || s.back() == 'H')) s.pop_back();
  unsigned n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n, 16);
  if (s.empty() || s.size() > 2 || ec != std::errc() || p != s.data() + s.size()) return false;
  v = static_cast<std::uint8_t>(n);
  return true;
}

bool valid_name(std::string_view s) {
  if (s.empty() || s.size() > 8) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

char letter_of(std::string_view label) {
  for (char c : label)
    if (std::isalnum(static_cast<unsigned char>(c)))
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ' ';
}

// Expands escapes and inline hot spots of one text row. `row` is the window row the
// text lands on; hot spots found are added to `spots`.
bool expand_text(std::string_view in, int line, int row, std::string& out, std::vector<PendingHotSpot>& spots,
                 std::string& why) {
  out.clear();
  for (std::size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '\t') {
      why = "tab in text; use blanks";
      return false;
    }
    if (c < 0x20 || c >= 0x7F) {
      why = "character outside printable ASCII; write it as \\xNN";
      return false;
    }
    if (c == '\\') {
      if (i + 1 < in.size() && in[i + 1] == '\\') {
        out += '\\';
        i += 2;
        continue;
      }
      unsigned v = 0;
      if (i + 3 < in.size() && (in[i + 1] == 'x' || in[i + 1] == 'X')) {
        auto [p, ec] = std::from_chars(in.data() + i + 2, in.data() + i + 4, v, 16);
        if (ec == std::errc() && p == in.data() + i + 4) {
          out += static_cast<char>(v);
          i += 4;
          continue;
        }
      }
      why = "bad escape; use \\xNN or \\\\";
      return false;
    }
    if (in.substr(i, 2) == "[[") {
      const std::size_t close = in.find("]]", i + 2);
      if (close == std::string_view::npos) {
        why = "[[ without ]]";
        return false;
      }
      std::string_view body = in.substr(i + 2, close - i - 2);
      const std::size_t bar = body.find('|');
      if (bar == std::string_view::npos || bar == 0) {
        why = "hot spot must be [[Label|TOPIC]] or [[Label|TOPIC|L]]";
        return false;
      }
      std::string_view label = body.substr(0, bar);
      std::string_view rest = body.substr(bar + 1);
      std::string_view target = rest;
      char letter = letter_of(label);
      if (const std::size_t bar2 = rest.find('|'); bar2 != std::string_view::npos) {
        target = rest.substr(0, bar2);
        std::string_view l = rest.substr(bar2 + 1);
        if (l.size() != 1) {
          why = "hot spot letter must be one character";
          return false;
        }
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
      }
      if (!valid_name(target)) {
        why = "hot spot target must be a topic name of 1 to 8 letters, digits or underscores";
        return false;
      }
      std::string shown;
      std::vector<PendingHotSpot> none;
      if (!expand_text(label, line, row, shown, none, why)) return false;
      if (shown.find("[[") != std::string::npos || !none.empty()) {
        why = "hot spots cannot nest";
        return false;
      }
      spots.push_back({line, row, 3 + static_cast<int>(out.size()), static_cast<int>(shown.size()),
                       upper(std::string(target)), letter});
      out += shown;
      i = close + 2;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
  return true;
}

void put_centred(HelpTopic& t, int row, std::string_view text, std::uint8_t attr) {
  if (text.empty()) return;
  const std::string s = " " + std::string(text) + " ";
  const int start = (t.width - static_cast<int>(s.size())) / 2;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t cell = static_cast<std::size_t>(row - 1) * t.width + start + i;
    t.chars[cell] = static_cast<std::uint8_t>(s[i]);
    t.attrs[cell] = attr;
  }
}

// Draws the finished topic: frame, title, text rows, hot spots.
bool finish(const Pending& p, HelpTopic& t, HelpSourceError& err) {
  const int text_rows = static_cast<int>(p.rows.size());
  t.name = p.name;
  t.height = p.height ? p.height : text_rows + 2;
  t.width = p.width;
  t.fixed = p.fixed;
  t.row = p.row;
  t.col = p.col;
  // Too many rows: the first row that does not fit is the one at fault. A window stays
  // within 23 of the screen's 25 rows, so that on a terminal of 24 rows a row around it
  // can be left out instead of its title.
  const int room = std::min(t.height, 23) - 2;
  if (text_rows > room && room >= 0) {
    err = {p.rows[static_cast<std::size_t>(room)].line, "topic " + p.name + " has " + std::to_string(text_rows) +
                                                            " text rows; the window holds " + std::to_string(room)};
    return false;
  }
  if (t.height < 3) {
    err = {p.line, "topic " + p.name + " has no text rows; give it a height or some text"};
    return false;
  }
  if (t.fixed && (t.row + t.height - 1 > 25 || t.col + t.width - 1 > 80)) {
    err = {p.line, "window does not fit on the screen at that position"};
    return false;
  }
  const int limit = t.width - 4;
  for (const auto& [text, line] : {std::pair{&p.title, p.title_line}, std::pair{&p.footer, p.footer_line}}) {
    if (static_cast<int>(text->size()) + 2 > t.width - 2) {
      err = {line, "title or footer is wider than the frame"};
      return false;
    }
  }

  const std::size_t cells = static_cast<std::size_t>(t.height) * t.width;
  t.chars.assign(cells, ' ');
  t.attrs.assign(cells, p.colours.text);
  auto at = [&](int r, int c) { return static_cast<std::size_t>(r - 1) * t.width + (c - 1); };
  auto frame = [&](int r, int c, std::uint8_t ch) {
    t.chars[at(r, c)] = ch;
    t.attrs[at(r, c)] = p.colours.frame;
  };
  for (int c = 2; c < t.width; ++c) {
    frame(1, c, 0xCD);
    frame(t.height, c, 0xCD);
  }
  for (int r = 2; r < t.height; ++r) {
    frame(r, 1, 0xBA);
    frame(r, t.width, 0xBA);
  }
  frame(1, 1, 0xC9);
  frame(1, t.width, 0xBB);
  frame(t.height, 1, 0xC8);
  frame(t.height, t.width, 0xBC);
  put_centred(t, 1, p.title, p.colours.frame);
  put_centred(t, t.height, p.footer, p.colours.frame);

  for (int i = 0; i < text_rows; ++i) {
    const int r = i + 2;
    const std::string& s = p.rows[i].text;
    if (p.rows[i].rule) {
      frame(r, 1, 0xC7);
      frame(r, t.width, 0xB6);
      for (int c = 2; c < t.width; ++c) frame(r, c, 0xC4);
      continue;
    }
    if (static_cast<int>(s.size()) > limit) {
      err = {p.rows[i].line,
             "text row is " + std::to_string(s.size()) + " characters; the window holds " + std::to_string(limit)};
      return false;
    }
    for (std::size_t k = 0; k < s.size(); ++k)
      t.chars[at(r, 3 + static_cast<int>(k))] = static_cast<std::uint8_t>(s[k]);
  }

  std::vector<PendingHotSpot> spots = p.hot_spots;
  for (const auto& h : spots) {
    if (h.row < 1 || h.row > t.height || h.col < 1 || h.length < 1 || h.col + h.length - 1 > t.width) {
      err = {h.line, "hot spot lies outside the window"};
      return false;
    }
    std::string under;
    for (int k = 0; k < h.length; ++k) {
      t.attrs[at(h.row, h.col + k)] = p.colours.hot;
      under += static_cast<char>(t.chars[at(h.row, h.col + k)]);
    }
    t.spots.push_back(HotSpot{h.row, h.col, h.length, p.colours.hot, p.colours.selected,
                              static_cast<std::uint8_t>(h.letter ? h.letter : letter_of(under)), h.target});
  }
  if (t.spots.size() > static_cast<std::size_t>(screen::kMaxHotSpots)) {
    err = {p.line, "too many hot spots (at most 254)"};
    return false;
  }
  if (p.link) {
    if (!t.spots.empty()) {
      err = {p.link->line, "a topic has either @link or hot spots, not both"};
      return false;
    }
    // The one link has no place on the screen: only its colour, letter and target are stored.
    HotSpot link;
    link.highlight = p.colours.selected;
    link.letter = static_cast<std::uint8_t>(p.link->letter ? p.link->letter : ' ');
    link.target = p.link->target;
    t.single_link = true;
    t.spots = {link};
  }
  return true;
}

}  // namespace

bool parse_help_source(std::string_view source, std::vector<HelpTopic>& topics, HelpSourceError& err) {
  topics.clear();
  Colours defaults;
  std::optional<Pending> cur;
  std::map<std::string, int> defined;   // topic -> line
  std::vector<PendingHotSpot> targets;  // every link and hot spot, checked at the end

  int line_no = 0;
  // A UTF-8 byte-order mark, as some editors write, is no part of the text.
  std::size_t pos = source.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (pos < source.size()) {
    std::size_t nl = source.find('\n', pos);
    if (nl == std::string_view::npos) nl = source.size();
    // Without its line end: the CR of a CRLF file and the blanks on either side of it.
    std::string line = trim_trailing_blanks(source.substr(pos, nl - pos));
    if (!line.empty() && line.back() == '\r') line = trim_trailing_blanks(std::string_view(line).substr(0, line.size() - 1));
    pos = nl + 1;
    ++line_no;

    const bool directive = line.size() >= 1 && line[0] == '@' && line.substr(0, 2) != "@@";
    if (!directive) {
      if (!cur) {
        if (line.empty() || line[0] == '#') continue;
        err = {line_no, "text outside a topic (start one with @topic)"};
        return false;
      }
      std::string text;
      std::string why;
      const int row = static_cast<int>(cur->rows.size()) + 2;
      std::string_view body = line;
      if (body.substr(0, 2) == "@@") body.remove_prefix(1);
      if (!expand_text(body, line_no, row, text, cur->hot_spots, why)) {
        err = {line_no, why};
        return false;
      }
      cur->rows.push_back({line_no, false, text});
      continue;
    }

    const std::vector<std::string> w = words(line);
    const std::string& cmd = w[0];
    const std::string rest = trim_leading_blanks(std::string_view(line).substr(cmd.size()));

    if (cmd == "@#") {
      if (!cur) {
        err = {line_no, "@# comments belong inside a topic; use # between topics"};
        return false;
      }
      continue;
    }
    if (cmd == "@colours" || cmd == "@colors") {
      Colours c;
      if (w.size() != 5 || !to_attr(w[1], c.text) || !to_attr(w[2], c.frame) || !to_attr(w[3], c.hot) ||
          !to_attr(w[4], c.selected)) {
        err = {line_no, "@colours needs four hex attributes: text frame hotspot selected"};
        return false;
      }
      (cur ? cur->colours : defaults) = c;
      continue;
    }
    if (cmd == "@topic") {
      if (cur) {
        err = {line_no, "@topic inside topic " + cur->name + " (missing @end)"};
        return false;
      }
      Pending p;
      p.line = line_no;
      p.colours = defaults;
      if ((w.size() != 4 && w.size() != 6) || !valid_name(w[1])) {
        err = {line_no, "@topic needs NAME HEIGHT WIDTH [ROW COL], the name 1 to 8 letters, digits or _"};
        return false;
      }
      p.name = upper(w[1]);
      if (w[2] != "*" && (!to_int(w[2], p.height) || p.height < 3 || p.height > 25)) {
        err = {line_no, "window height must be 3 to 25 rows, or *"};
        return false;
      }
      if (!to_int(w[3], p.width) || p.width < 5 || p.width > 80) {
        err = {line_no, "window width must be 5 to 80 columns"};
        return false;
      }
      if (w.size() == 6) {
        p.fixed = true;
        if (!to_int(w[4], p.row) || !to_int(w[5], p.col) || p.row < 1 || p.row > 25 || p.col < 1 || p.col > 80) {
          err = {line_no, "window position must be a row 1-25 and a column 1-80"};
          return false;
        }
      }
      if (auto it = defined.find(p.name); it != defined.end()) {
        err = {line_no, "topic " + p.name + " already defined at line " + std::to_string(it->second)};
        return false;
      }
      defined[p.name] = line_no;
      cur = p;
      continue;
    }
    if (!cur) {
      err = {line_no, cmd + " outside a topic"};
      return false;
    }
    if (cmd == "@title" || cmd == "@footer") {
      std::string text, why;
      std::vector<PendingHotSpot> none;
      if (!expand_text(rest, line_no, 1, text, none, why) || !none.empty()) {
        err = {line_no, why.empty() ? "no hot spots in a title or footer" : why};
        return false;
      }
      (cmd == "@title" ? cur->title : cur->footer) = text;
      (cmd == "@title" ? cur->title_line : cur->footer_line) = line_no;
    } else if (cmd == "@rule") {
      if (w.size() != 1) {
        err = {line_no, "@rule takes nothing after it"};
        return false;
      }
      cur->rows.push_back({line_no, true, ""});
    } else if (cmd == "@hotspot") {
      PendingHotSpot h{line_no, 0, 0, 0, "", 0};
      if ((w.size() != 5 && w.size() != 6) || !to_int(w[1], h.row) || !to_int(w[2], h.col) || !to_int(w[3], h.length) ||
          !valid_name(w[4]) || (w.size() == 6 && w[5].size() != 1)) {
        err = {line_no, "@hotspot needs ROW COL LENGTH TOPIC [LETTER]"};
        return false;
      }
      h.target = upper(w[4]);
      if (w.size() == 6) h.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[5][0])));
      cur->hot_spots.push_back(h);
    } else if (cmd == "@link") {
      PendingHotSpot h{line_no, 0, 0, 0, "", 0};
      if ((w.size() != 2 && w.size() != 3) || !valid_name(w[1]) || (w.size() == 3 && w[2].size() != 1)) {
        err = {line_no, "@link needs TOPIC [LETTER]"};
        return false;
      }
      if (cur->link) {
        err = {line_no, "a topic has at most one @link"};
        return false;
      }
      h.target = upper(w[1]);
      if (w.size() == 3) h.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[2][0])));
      cur->link = h;
    } else if (cmd == "@end") {
      if (w.size() != 1) {
        err = {line_no, "@end takes nothing after it"};
        return false;
      }
      if (cur->height == 0)
        while (!cur->rows.empty() && !cur->rows.back().rule && cur->rows.back().text.empty()) cur->rows.pop_back();
      HelpTopic t;
      if (!finish(*cur, t, err)) return false;
      for (const auto& h : cur->hot_spots) targets.push_back(h);
      if (cur->link) targets.push_back(*cur->link);
      topics.push_back(std::move(t));
      cur.reset();
    } else {
      err = {line_no, "unknown directive " + cmd};
      return false;
    }
  }
  if (cur) {
    err = {cur->line, "topic " + cur->name + " has no @end"};
    return false;
  }
  if (topics.empty()) {
    err = {0, "no topics"};  // the whole file is at fault, no one line
    return false;
  }
  for (const auto& h : targets) {
    if (h.target != "RETURN" && !defined.count(h.target)) {
      err = {h.line, "no topic named " + h.target};
      return false;
    }
  }
  return true;
}

}  // namespace tagset::tools
