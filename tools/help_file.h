// Help file writer: lays prepared help topics out as a help file (the format with
// signature 49E0h) that the runtime's help windows read.
//
// File layout (little-endian):
//   offset 0   u16  signature 49E0h
//   offset 2   u32  file offset of the topic index
//   offset 6   topic records, one after another
//   index      12-byte entries to the end of the file: name (8, upper case, blank-padded),
//              u32 file offset of the topic record
//
// Topic record:
//   +0  u16  length of the character block as stored
//   +2  u16  length of the attribute block as stored
//   +4  u16  unused (written as 0)
//   +6  u8   window height     +7 u8 window width
//   +8  u8   window row, bit 7 set = fixed position at this row and the next byte's column
//   +9  u8   window column (0 when not fixed)
//   +10 u8   link code: 0 none, 1 one 10-byte link, n >= 2 n - 1 hot spots of 14 bytes
//   +11      link entries, then the character block, then the attribute block
//
// Hot spot (14 bytes): row, column (1-based, in the window), length, normal attribute,
// highlighted attribute, choice letter, target topic (8). Single link (10 bytes):
// highlighted attribute, choice letter, target topic (8).
//
// Blocks: one byte 0 (copied as is) or 1 (run-coded: 00h, byte, count repeats byte
// count times; every other byte stands for itself). The character block holds the
// height x width characters row by row, then as many attributes; the attribute block
// holds one flag byte per cell.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tagset::tools {

inline constexpr std::uint16_t kHelpSignature = 0x49E0;
inline constexpr int kMaxHelpCells = 2000;
inline constexpr int kMaxHotSpots = 254;

struct HelpHotSpot {
  std::uint8_t row = 1;  // 1-based, relative to the window
  std::uint8_t col = 1;
  std::uint8_t length = 1;
  std::uint8_t normal = 0;
  std::uint8_t highlight = 0;
  char letter = ' ';
  std::string target;
};

struct HelpLink {
  std::uint8_t highlight = 0;
  char letter = ' ';
  std::string target;
};

struct HelpTopic {
  std::string name;
  int height = 0;
  int width = 0;
  bool fixed = false;  // place at row/col instead of near the field
  int row = 0;
  int col = 0;
  std::vector<std::uint8_t> chars;  // height * width, row by row
  std::vector<std::uint8_t> attrs;  // height * width
  std::vector<std::uint8_t> flags;  // height * width; empty = all 0
  std::vector<HelpHotSpot> hot_spots;
  std::optional<HelpLink> link;  // only without hot spots
};

// Upper case, cut or blank-padded to 8 characters.
std::string topic_key(std::string_view name);

// Codes one block: a leading 1 and runs where that is shorter, else a leading 0 and the
// bytes as they are. A 00h byte is always a run when runs are coded.
std::vector<std::uint8_t> encode_block(std::span<const std::uint8_t> bytes);

// Checks a topic; returns an empty string when it can be written, else what is wrong.
std::string check_topic(const HelpTopic& topic);

// Lays the topics out as a whole file. Returns false with `error` set for the first
// topic that check_topic refuses, or for a name used twice.
bool build_help_file(const std::vector<HelpTopic>& topics, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace tagset::tools
