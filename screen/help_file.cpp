#include "screen/help_file.h"

#include <algorithm>

#include "core/bytes.h"
#include "screen/entries.h"

namespace tagset::screen {

namespace {

constexpr int kMaxCells = 2000;

// Format 2 block: flag byte, then bytes with 00h b n runs when the flag is not 0.
std::vector<uint8_t> expand2(const uint8_t* p, size_t n) {
  std::vector<uint8_t> out;
  if (n == 0) return out;
  const bool runs = p[0] != 0;
  for (size_t i = 1; i < n; ++i) {
    if (runs && p[i] == 0 && i + 2 < n) {
      out.insert(out.end(), p[i + 2], p[i + 1]);
      i += 2;
    } else {
      out.push_back(p[i]);
    }
  }
  return out;
}

// Format 1 block: 2-byte units, FFh c a n repeating (c, a).
std::vector<uint8_t> expand1(const uint8_t* p, size_t n) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < n;) {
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

std::vector<uint8_t> compress2(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> runs = {1};
  for (size_t i = 0; i < in.size();) {
    size_t j = i;
    while (j < in.size() && in[j] == in[i] && j - i < 255) ++j;
    const size_t count = j - i;
    if (count >= 4 || in[i] == 0) {
      runs.insert(runs.end(), {0, in[i], static_cast<uint8_t>(count)});
    } else {
      runs.insert(runs.end(), in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(j));
    }
    i = j;
  }
  if (runs.size() >= in.size() + 1) {
    std::vector<uint8_t> plain = {0};
    plain.insert(plain.end(), in.begin(), in.end());
    return plain;
  }
  return runs;
}

}  // namespace

std::optional<HelpTopic> read_help_topic(const std::vector<uint8_t>& file, uint32_t offset, int format) {
  if (offset + 11 > file.size()) return std::nullopt;
  const uint8_t* h = file.data() + offset;
  HelpTopic t;
  const uint16_t char_len = get_u16(h), attr_len = get_u16(h + 2);
  t.height = h[6];
  t.width = h[7];
  t.fixed = (h[8] & 0x80) != 0;
  t.row = h[8] & 0x7F;
  t.col = h[9];
  const int links = h[10];
  const int cells = t.height * t.width;
  if (cells > kMaxCells) return std::nullopt;
  size_t at = offset + 11;
  if (links == 1) {
    if (at + 10 > file.size()) return std::nullopt;
    HotSpot s;
    s.highlight = file[at];
    s.letter = file[at + 1];
    s.target = std::string(reinterpret_cast<const char*>(&file[at + 2]), 8);
    t.single_link = true;
    t.spots.push_back(s);
    at += 10;
  } else if (links >= 2) {
    for (int i = 0; i < links - 1; ++i, at += 14) {
      if (at + 14 > file.size()) return std::nullopt;
      const uint8_t* p = &file[at];
      t.spots.push_back(
          HotSpot{p[0], p[1], p[2], p[3], p[4], p[5], std::string(reinterpret_cast<const char*>(p + 6), 8)});
    }
  }
  if (at + char_len + attr_len > file.size()) return std::nullopt;
  const uint8_t* cb = file.data() + at;
  const uint8_t* ab = cb + char_len;
  t.chars.assign(cells, ' ');
  t.attrs.assign(cells, 0x07);
  if (format == 1) {
    const std::vector<uint8_t> units = expand1(cb, char_len);
    for (int i = 0; i < cells && 2 * i + 1 < static_cast<int>(units.size()); ++i) {
      t.chars[i] = units[2 * i];
      t.attrs[i] = units[2 * i + 1];
    }
  } else {
    const std::vector<uint8_t> bytes = expand2(cb, char_len);
    for (int i = 0; i < cells; ++i) {
      if (i < static_cast<int>(bytes.size())) t.chars[i] = bytes[i];
      if (cells + i < static_cast<int>(bytes.size())) t.attrs[i] = bytes[cells + i];
    }
    t.flags = expand2(ab, attr_len);
    t.flags.resize(cells, 0);
  }
  return t;
}

std::vector<uint8_t> write_help_file(const std::vector<HelpTopic>& topics) {
  std::vector<uint8_t> out(6, 0);
  put_u16(out.data(), kHelpFormat2);
  std::vector<uint32_t> offsets;
  for (const HelpTopic& t : topics) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    const int cells = t.height * t.width;
    std::vector<uint8_t> both(t.chars);
    both.resize(cells, ' ');
    std::vector<uint8_t> attrs(t.attrs);
    attrs.resize(cells, 0x07);
    both.insert(both.end(), attrs.begin(), attrs.end());
    std::vector<uint8_t> flags(t.flags);
    flags.resize(cells, 0);
    const std::vector<uint8_t> cblock = compress2(both), ablock = compress2(flags);
    uint8_t h[11] = {};
    put_u16(h, static_cast<uint16_t>(cblock.size()));
    put_u16(h + 2, static_cast<uint16_t>(ablock.size()));
    h[6] = static_cast<uint8_t>(t.height);
    h[7] = static_cast<uint8_t>(t.width);
    h[8] = static_cast<uint8_t>((t.row & 0x7F) | (t.fixed ? 0x80 : 0));
    h[9] = static_cast<uint8_t>(t.col);
    h[10] = static_cast<uint8_t>(t.single_link ? 1 : t.spots.empty() ? 0 : t.spots.size() + 1);
    out.insert(out.end(), h, h + 11);
    for (const HotSpot& s : t.spots) {
      const std::string target = topic_name(s.target);
      if (t.single_link) {
        out.insert(out.end(), {s.highlight, s.letter});
      } else {
        out.insert(out.end(), {static_cast<uint8_t>(s.row), static_cast<uint8_t>(s.col), static_cast<uint8_t>(s.length),
                               s.normal, s.highlight, s.letter});
      }
      out.insert(out.end(), target.begin(), target.end());
      if (t.single_link) break;
    }
    out.insert(out.end(), cblock.begin(), cblock.end());
    out.insert(out.end(), ablock.begin(), ablock.end());
  }
  put_u32(out.data() + 2, static_cast<uint32_t>(out.size()));
  for (size_t i = 0; i < topics.size(); ++i) {
    const std::string name = topic_name(topics[i].name);
    out.insert(out.end(), name.begin(), name.end());
    uint8_t off[4];
    put_u32(off, offsets[i]);
    out.insert(out.end(), off, off + 4);
  }
  return out;
}

}  // namespace tagset::screen
