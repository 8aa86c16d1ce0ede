// Help file writer: topic records, their blocks and the topic index.
#include "tools/help_file.h"

#include <cctype>
#include <set>

namespace tagset::tools {
namespace {

void put_u8(std::vector<std::uint8_t>& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
void put_u16(std::vector<std::uint8_t>& out, unsigned v) {
  put_u8(out, v & 0xFF);
  put_u8(out, (v >> 8) & 0xFF);
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}
void patch_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_name(std::vector<std::uint8_t>& out, std::string_view name) {
  for (char c : topic_key(name)) put_u8(out, static_cast<unsigned char>(c));
}

bool valid_target(std::string_view t) { return !t.empty() && t.size() <= 8 && t.find(' ') == std::string_view::npos; }

}  // namespace

std::string topic_key(std::string_view name) {
  std::string key(8, ' ');
  for (std::size_t i = 0; i < name.size() && i < 8; ++i)
    key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return key;
}

std::vector<std::uint8_t> encode_block(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> runs{1};
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 255) ++n;
    // A run costs three bytes; a 00h byte can only be written as a run.
    if (n > 3 || bytes[i] == 0) {
      runs.insert(runs.end(), {0, bytes[i], static_cast<std::uint8_t>(n)});
    } else {
      runs.insert(runs.end(), bytes.begin() + i, bytes.begin() + i + n);
    }
    i += n;
  }
  if (runs.size() < bytes.size() + 1) return runs;
  std::vector<std::uint8_t> plain{0};
  plain.insert(plain.end(), bytes.begin(), bytes.end());
  return plain;
}

std::string check_topic(const HelpTopic& t) {
  if (t.name.empty() || t.name.size() > 8 || t.name.find(' ') != std::string::npos)
    return "topic name must be 1 to 8 characters without blanks";
  if (t.height < 1 || t.height > 25 || t.width < 1 || t.width > 80) return "window must be 1-25 rows by 1-80 columns";
  const std::size_t cells = static_cast<std::size_t>(t.height) * t.width;
  if (cells > kMaxHelpCells) return "window holds more than 2000 cells";
  if (t.chars.size() != cells || t.attrs.size() != cells || (!t.flags.empty() && t.flags.size() != cells))
    return "cell data does not match the window size";
  if (t.fixed && (t.row < 1 || t.col < 1 || t.row + t.height - 1 > 25 || t.col + t.width - 1 > 80))
    return "fixed window does not fit on the 25 x 80 screen";
  if (t.hot_spots.size() > kMaxHotSpots) return "too many hot spots (at most 254)";
  if (t.link && !t.hot_spots.empty()) return "a topic has either one link or hot spots, not both";
  if (t.link && !valid_target(t.link->target)) return "link target must be 1 to 8 characters";
  for (const auto& h : t.hot_spots) {
    if (!valid_target(h.target)) return "hot spot target must be 1 to 8 characters";
    if (h.row < 1 || h.row > t.height || h.col < 1 || h.length < 1 || h.col + h.length - 1 > t.width)
      return "hot spot lies outside the window";
  }
  return {};
}

bool build_help_file(const std::vector<HelpTopic>& topics, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  std::set<std::string> names;
  for (const auto& t : topics) {
    if (std::string why = check_topic(t); !why.empty()) {
      error = "topic " + t.name + ": " + why;
      return false;
    }
    if (!names.insert(topic_key(t.name)).second) {
      error = "topic " + t.name + " is defined twice";
      return false;
    }
  }

  put_u16(out, kHelpSignature);
  put_u32(out, 0);  // index offset, patched below
  std::vector<std::uint32_t> offsets;
  for (const auto& t : topics) {
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    std::vector<std::uint8_t> cells(t.chars);
    cells.insert(cells.end(), t.attrs.begin(), t.attrs.end());
    const std::vector<std::uint8_t> flags = t.flags.empty() ? std::vector<std::uint8_t>(t.chars.size(), 0) : t.flags;
    const auto char_block = encode_block(cells);
    const auto attr_block = encode_block(flags);

    put_u16(out, static_cast<unsigned>(char_block.size()));
    put_u16(out, static_cast<unsigned>(attr_block.size()));
    put_u16(out, 0);
    put_u8(out, t.height);
    put_u8(out, t.width);
    put_u8(out, t.fixed ? (0x80 | t.row) : 0);
    put_u8(out, t.fixed ? t.col : 0);
    put_u8(out, t.link ? 1 : t.hot_spots.empty() ? 0 : t.hot_spots.size() + 1);
    if (t.link) {
      put_u8(out, t.link->highlight);
      put_u8(out, static_cast<unsigned char>(t.link->letter));
      put_name(out, t.link->target);
    }
    for (const auto& h : t.hot_spots) {
      for (unsigned v : {h.row, h.col, h.length, h.normal, h.highlight}) put_u8(out, v);
      put_u8(out, static_cast<unsigned char>(h.letter));
      put_name(out, h.target);
    }
    out.insert(out.end(), char_block.begin(), char_block.end());
    out.insert(out.end(), attr_block.begin(), attr_block.end());
  }
  patch_u32(out, 2, static_cast<std::uint32_t>(out.size()));
  for (std::size_t i = 0; i < topics.size(); ++i) {
    put_name(out, topics[i].name);
    put_u32(out, offsets[i]);
  }
  return true;
}

}  // namespace tagset::tools
