// Help file reading and writing: topic records, their blocks and the topic index.
#include "screen/help_file.h"

#include <set>
#include <string_view>

#include "platform/bytes.h"
#include "screen/entries.h"

namespace tagset::screen {

namespace {

// Format 2 block: flag byte, then bytes with 00h b n runs when the flag is not 0. Stops
// once `limit` bytes are out: what a window cannot hold is never needed.
std::vector<uint8_t> expand2(const uint8_t* p, size_t n, size_t limit) {
  std::vector<uint8_t> out;
  if (n == 0) return out;
  const bool runs = p[0] != 0;
  for (size_t i = 1; i < n && out.size() < limit; ++i) {
    if (runs && p[i] == 0 && i + 2 < n) {
      out.insert(out.end(), p[i + 2], p[i + 1]);
      i += 2;
    } else {
      out.push_back(p[i]);
    }
  }
  return out;
}

// Format 1 block: 2-byte units, FFh c a n repeating (c, a); stops once `limit` bytes are out.
std::vector<uint8_t> expand1(const uint8_t* p, size_t n, size_t limit) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < n && out.size() < limit;) {
    if (p[i] == 0xFF && i + 3 < n) {
      for (int k = 0; k < p[i + 3]; ++k) out.insert(out.end(), {p[i + 1], p[i + 2]});
      i += 4;
    } else {
      out.insert(out.end(), {p[i], p[i + 1]});
      i += 2;
    }
  }
  return out;
}

// A topic or target name as stored: 1 to 8 characters without blanks, blank padding allowed.
bool valid_name(std::string_view name) {
  const size_t end = name.find_last_not_of(' ');
  if (end == std::string_view::npos || end >= 8) return false;
  return name.substr(0, end + 1).find(' ') == std::string_view::npos;
}

void append_name(std::vector<uint8_t>& out, std::string_view name) {
  const std::string key = topic_name(name);
  out.insert(out.end(), key.begin(), key.end());
}

}  // namespace

std::optional<HelpIndex> read_help_index(const std::vector<uint8_t>& file) {
  if (file.size() < 6) return std::nullopt;
  const uint16_t sig = get_u16(file.data());
  const uint32_t index = get_u32(file.data() + 2);
  if ((sig != kHelpFormat1 && sig != kHelpFormat2) || index <= 6) return std::nullopt;
  HelpIndex out;
  out.format = sig == kHelpFormat1 ? 1 : 2;
  for (size_t at = index; span_fits(file.size(), at, 12); at += 12) {
    const uint8_t* e = file.data() + at;
    out.entries.push_back({std::string(reinterpret_cast<const char*>(e), 8), get_u32(e + 8)});
  }
  return out;
}

std::optional<HelpTopic> read_help_topic(const std::vector<uint8_t>& file, uint32_t offset, int format) {
  if (!span_fits(file.size(), offset, 11)) return std::nullopt;
  const uint8_t* h = file.data() + offset;
  HelpTopic t;
  const uint16_t char_len = get_u16(h), attr_len = get_u16(h + 2);
  t.height = h[6];
  t.width = h[7];
  t.fixed = (h[8] & 0x80) != 0;
  t.row = h[8] & 0x7F;
  t.col = h[9];
  const int links = h[10];
  // A window the 25 x 80 screen cannot hold is a damaged record, not something to draw.
  if (t.height < 1 || t.height > 25 || t.width < 1 || t.width > 80) return std::nullopt;
  const int cells = t.height * t.width;
  if (cells > kMaxHelpCells) return std::nullopt;
  size_t at = size_t{offset} + 11;
  if (links == 1) {
    if (!span_fits(file.size(), at, 10)) return std::nullopt;
    HotSpot s;
    s.highlight = file[at];
    s.letter = file[at + 1];
    s.target = std::string(reinterpret_cast<const char*>(&file[at + 2]), 8);
    t.single_link = true;
    t.spots.push_back(s);
    at += 10;
  } else if (links >= 2) {
    for (int i = 0; i < links - 1; ++i, at += 14) {
      if (!span_fits(file.size(), at, 14)) return std::nullopt;
      const uint8_t* p = &file[at];
      HotSpot s{p[0], p[1], p[2], p[3], p[4], p[5], std::string(reinterpret_cast<const char*>(p + 6), 8)};
      if (s.row < 1 || s.row > t.height || s.col < 1 || s.length < 1 || s.col + s.length - 1 > t.width)
        return std::nullopt;
      t.spots.push_back(std::move(s));
    }
  }
  if (!span_fits(file.size(), at, size_t{char_len} + attr_len)) return std::nullopt;
  const uint8_t* cb = file.data() + at;
  const uint8_t* ab = cb + char_len;
  // Every cell must be in the blocks: a record shorter than its size says is damaged.
  const size_t n = static_cast<size_t>(cells);
  if (format == 1) {
    const std::vector<uint8_t> units = expand1(cb, char_len, 2 * n);
    if (units.size() < 2 * n) return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
      t.chars.push_back(units[2 * i]);
      t.attrs.push_back(units[2 * i + 1]);
    }
  } else {
    const std::vector<uint8_t> bytes = expand2(cb, char_len, 2 * n);
    t.flags = expand2(ab, attr_len, n);
    if (bytes.size() < 2 * n || t.flags.size() < n) return std::nullopt;
    t.chars.assign(bytes.begin(), bytes.begin() + static_cast<long>(n));
    t.attrs.assign(bytes.begin() + static_cast<long>(n), bytes.begin() + static_cast<long>(2 * n));
    t.flags.resize(n);
  }
  return t;
}

std::vector<uint8_t> encode_help_block(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> runs = {1};
  for (size_t i = 0; i < bytes.size();) {
    size_t n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 255) ++n;
    // A run costs three bytes, so it pays from four on; a 00h byte can only be a run.
    if (n >= 4 || bytes[i] == 0) {
      runs.insert(runs.end(), {0, bytes[i], static_cast<uint8_t>(n)});
    } else {
      runs.insert(runs.end(), bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + n));
    }
    i += n;
  }
  if (runs.size() < bytes.size() + 1) return runs;
  std::vector<uint8_t> plain = {0};
  plain.insert(plain.end(), bytes.begin(), bytes.end());
  return plain;
}

std::string check_help_topic(const HelpTopic& t) {
  if (!valid_name(t.name)) return "topic name must be 1 to 8 characters without blanks";
  if (t.height < 1 || t.height > 25 || t.width < 1 || t.width > 80) return "window must be 1-25 rows by 1-80 columns";
  const size_t cells = static_cast<size_t>(t.height) * static_cast<size_t>(t.width);
  if (cells > static_cast<size_t>(kMaxHelpCells)) return "window holds more than 2000 cells";
  if (t.chars.size() != cells || t.attrs.size() != cells || (!t.flags.empty() && t.flags.size() != cells))
    return "cell data does not match the window size";
  if (t.fixed && (t.row < 1 || t.col < 1 || t.row + t.height - 1 > 25 || t.col + t.width - 1 > 80))
    return "fixed window does not fit on the 25 x 80 screen";
  if (t.single_link) {
    if (t.spots.size() != 1) return "a topic has either one link or hot spots, not both";
    if (!valid_name(t.spots[0].target)) return "link target must be 1 to 8 characters";
    return {};
  }
  if (t.spots.size() > static_cast<size_t>(kMaxHotSpots)) return "too many hot spots (at most 254)";
  for (const HotSpot& s : t.spots) {
    if (!valid_name(s.target)) return "hot spot target must be 1 to 8 characters";
    if (s.row < 1 || s.row > t.height || s.col < 1 || s.length < 1 || s.col + s.length - 1 > t.width)
      return "hot spot lies outside the window";
  }
  return {};
}

bool write_help_file(const std::vector<HelpTopic>& topics, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  std::set<std::string> names;
  for (const HelpTopic& t : topics) {
    if (std::string why = check_help_topic(t); !why.empty()) {
      error = "topic " + t.name + ": " + why;
      return false;
    }
    if (!names.insert(topic_name(t.name)).second) {
      error = "topic " + t.name + " is defined twice";
      return false;
    }
  }

  out.assign(6, 0);
  put_u16(out.data(), kHelpFormat2);  // the index offset at +2 is filled in at the end
  std::vector<uint32_t> offsets;
  for (const HelpTopic& t : topics) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    std::vector<uint8_t> cells(t.chars);
    cells.insert(cells.end(), t.attrs.begin(), t.attrs.end());
    const std::vector<uint8_t> flags = t.flags.empty() ? std::vector<uint8_t>(t.chars.size(), 0) : t.flags;
    const std::vector<uint8_t> cblock = encode_help_block(cells), ablock = encode_help_block(flags);
    uint8_t h[11] = {};
    put_u16(h, static_cast<uint16_t>(cblock.size()));
    put_u16(h + 2, static_cast<uint16_t>(ablock.size()));
    h[6] = static_cast<uint8_t>(t.height);
    h[7] = static_cast<uint8_t>(t.width);
    h[8] = t.fixed ? static_cast<uint8_t>(0x80 | t.row) : 0;
    h[9] = t.fixed ? static_cast<uint8_t>(t.col) : 0;
    h[10] = static_cast<uint8_t>(t.single_link ? 1 : t.spots.empty() ? 0 : t.spots.size() + 1);
    out.insert(out.end(), h, h + 11);
    for (const HotSpot& s : t.spots) {
      if (!t.single_link)
        out.insert(out.end(), {static_cast<uint8_t>(s.row), static_cast<uint8_t>(s.col),
                               static_cast<uint8_t>(s.length), s.normal});
      out.insert(out.end(), {s.highlight, s.letter});
      append_name(out, s.target);
    }
    out.insert(out.end(), cblock.begin(), cblock.end());
    out.insert(out.end(), ablock.begin(), ablock.end());
  }
  put_u32(out.data() + 2, static_cast<uint32_t>(out.size()));
  for (size_t i = 0; i < topics.size(); ++i) {
    append_name(out, topics[i].name);
    uint8_t off[4];
    put_u32(off, offsets[i]);
    out.insert(out.end(), off, off + 4);
  }
  return true;
}

}  // namespace tagset::screen
