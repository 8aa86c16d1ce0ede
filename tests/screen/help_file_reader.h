// A small reader of format-2 help files for the tests, kept apart from the runtime's
// reader: decodes what the writer laid out so tests can compare it field by field.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace helptest {

inline unsigned u16(const std::vector<std::uint8_t>& d, std::size_t at) { return d.at(at) | (d.at(at + 1) << 8); }
inline std::uint32_t u32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return u16(d, at) | (u16(d, at + 2) << 16);
}

inline std::vector<std::uint8_t> decode_block(const std::vector<std::uint8_t>& b) {
  std::vector<std::uint8_t> out;
  if (b.empty()) return out;
  if (b[0] == 0) return {b.begin() + 1, b.end()};
  for (std::size_t i = 1; i < b.size();) {
    if (b[i] == 0) {
      out.insert(out.end(), b.at(i + 2), b.at(i + 1));
      i += 3;
    } else {
      out.push_back(b[i++]);
    }
  }
  return out;
}

struct ReadSpot {
  int row, col, length, normal, highlight;
  char letter;
  std::string target;
};

struct ReadTopic {
  int height = 0, width = 0, row_byte = 0, col_byte = 0, link_code = 0;
  std::vector<ReadSpot> spots;
  std::vector<std::uint8_t> link;  // the 10 link bytes when link_code is 1
  std::vector<std::uint8_t> chars, attrs, flags;
  std::string text(int r) const {  // row r (1-based) as a string
    return std::string(chars.begin() + (r - 1) * width, chars.begin() + r * width);
  }
};

// Reads the whole file; the map key is the 8-character index name.
inline std::map<std::string, ReadTopic> read_help(const std::vector<std::uint8_t>& d) {
  std::map<std::string, ReadTopic> topics;
  const std::uint32_t index = u32(d, 2);
  for (std::size_t e = index; e + 12 <= d.size(); e += 12) {
    const std::string name(d.begin() + e, d.begin() + e + 8);
    std::size_t p = u32(d, e + 8);
    ReadTopic t;
    const unsigned clen = u16(d, p), alen = u16(d, p + 2);
    t.height = d[p + 6];
    t.width = d[p + 7];
    t.row_byte = d[p + 8];
    t.col_byte = d[p + 9];
    t.link_code = d[p + 10];
    p += 11;
    if (t.link_code == 1) {
      t.link.assign(d.begin() + p, d.begin() + p + 10);
      p += 10;
    }
    for (int i = 0; t.link_code >= 2 && i < t.link_code - 1; ++i, p += 14)
      t.spots.push_back({d[p], d[p + 1], d[p + 2], d[p + 3], d[p + 4], static_cast<char>(d[p + 5]),
                         std::string(d.begin() + p + 6, d.begin() + p + 14)});
    const auto cells = decode_block({d.begin() + p, d.begin() + p + clen});
    const auto flags = decode_block({d.begin() + p + clen, d.begin() + p + clen + alen});
    const std::size_t n = static_cast<std::size_t>(t.height) * t.width;
    if (cells.size() == 2 * n) {
      t.chars.assign(cells.begin(), cells.begin() + n);
      t.attrs.assign(cells.begin() + n, cells.end());
    }
    t.flags = flags;
    topics[name] = t;
  }
  return topics;
}

}  // namespace helptest
