// The help file: a header, topic records and a topic index. This file reads and
// writes its bytes; help.cpp shows the topics.
//
//   header      +0 u16 signature 49DEh (format 1) or 49E0h (format 2), +2 u32 index offset
//   index       12-byte entries to the end of the file: name (8, upper case, blank-padded),
//               u32 offset of the topic record
//   topic       11-byte header: +0 u16 stored length of the character block, +2 u16 stored
//               length of the attribute block, +4 u16 not read, +6 height, +7 width,
//               +8 row (bit 7: fixed position at this row and the next byte's column),
//               +9 column, +10 link code n (0 none, 1 one 10-byte link, n >= 2: n - 1 hot
//               spots of 14 bytes); then the links, the character block, the attribute block
//   hot spot    row, column (in the window), length, normal attr, highlighted attr,
//               choice letter, target name (8)
//   link        highlighted attr, choice letter, target name (8)
//   blocks      format 1: cells as (character, attribute) units; FFh c a n repeats unit
//               (c, a) n times. Format 2: a first byte (0 = no runs), then bytes; with runs
//               00h b n repeats b n times. The character block holds w x h characters then
//               w x h attributes; the attribute block one flag byte per cell (20h: take from
//               the screen under the window, see help.cpp).
//
// The writer makes format-2 files only: the program's own help file is compiled from a
// text source by the help compiler (build/tagset_helpc), and tests build theirs with it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tagset::screen {

inline constexpr uint16_t kHelpFormat1 = 0x49DE, kHelpFormat2 = 0x49E0;
inline constexpr int kMaxHelpCells = 2000;
// The link code byte is the number of hot spots plus one.
inline constexpr int kMaxHotSpots = 254;

struct HotSpot {
  int row = 1, col = 1, length = 1;  // within the window, from 1
  uint8_t normal = 0x07, highlight = 0x70;
  uint8_t letter = 0;
  std::string target;  // 8 characters
};

struct HelpTopic {
  std::string name;
  int height = 0, width = 0;
  bool fixed = false;
  int row = 0, col = 0;                      // the fixed position; not stored otherwise
  std::vector<uint8_t> chars, attrs, flags;  // height x width each; flags may be empty (all 0)
  bool single_link = false;                  // link code 1: `spots` holds the one link (no position)
  std::vector<HotSpot> spots;
};

struct HelpIndexEntry {
  std::string name;  // 8 characters, as stored
  uint32_t offset = 0;
};

struct HelpIndex {
  int format = 0;  // 1 or 2
  std::vector<HelpIndexEntry> entries;
};

// Reads the header and the topic index; nullopt when the file is no help file (shorter than
// the header, another signature, an index offset of 6 or less). Entries run from the index
// offset to the end of the file; an offset past the end gives none.
std::optional<HelpIndex> read_help_index(const std::vector<uint8_t>& file);

// Parses the topic record at `offset`. nullopt when the record is damaged: it lies
// (partly) outside the file, its window is not 1-25 rows by 1-80 columns, its blocks
// hold fewer cells than the window, or a hot spot lies outside the window. A pure
// function of the bytes: any offset and any file content are safe.
std::optional<HelpTopic> read_help_topic(const std::vector<uint8_t>& file, uint32_t offset, int format);

// Codes one format-2 block: a leading 1 and runs where that is shorter, else a leading 0
// and the bytes as they are. With runs coded a 00h byte is always written as a run.
std::vector<uint8_t> encode_help_block(std::span<const uint8_t> bytes);

// What keeps `topic` from being written ("" when nothing does).
std::string check_help_topic(const HelpTopic& topic);

// Lays `topics` out as a format-2 help file in `out`. Returns false with `error` naming
// the topic and the fault for the first topic check_help_topic refuses or a name used twice.
bool write_help_file(const std::vector<HelpTopic>& topics, std::vector<uint8_t>& out, std::string& error);

}  // namespace tagset::screen
