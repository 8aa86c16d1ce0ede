// Writes the seed corpora that are not kept as files in fuzz/corpus/: fuzz_seeds
// SOURCE_DIR OUT_DIR makes OUT_DIR/<harness>/<seed>: binary inputs, made with the
// program's own writers so that they follow the formats as the program writes them,
// and the program's help source.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/options.h"
#include "core/program_end.h"
#include "files/statements.h"
#include "fuzz/station.h"
#include "platform/bytes.h"
#include "platform/mem_files.h"
#include "screen/help_file.h"
#include "tools/help_compiler/help_source.h"

namespace {

using namespace tagset;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path out_dir;

void write(const std::string& harness, const std::string& name, const Bytes& bytes) {
  const fs::path dir = out_dir / harness;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void write(const std::string& harness, const std::string& name, const std::string& text) {
  write(harness, name, Bytes(text.begin(), text.end()));
}

// Key decoder: a mode byte (bit 0 UTF-8, the rest a flush every n bytes), then what
// terminals send.
void key_decoder_seeds() {
  const std::pair<const char*, std::string> groups[] = {
      {"text", "aZ 9~\r\t\x7f\x08\n\x18\x01\x1a\x1c\x1d\x1e\x1f" "M\xc3\xbcller \xe2\x95\x94\xe2\x82\xac!\xc3("},
      {"cursor", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"
                 "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1;5D\x1b[1;5C\x1b[5;5~\x1b[Z\x1b[a\x1bOa"},
      {"function", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[11~\x1b[15~\x1b[17~\x1b[24~\x1b[1;2P\x1b[15;5~\x1b[24;3~"
                   "\x1b[[A\x1b[[E\x1b[25~\x1b[34~\x1b[11^\x1b[11$\x1b[11@\x1bO5P"},
      {"kitty", "\x1b[27u\x1b[27;5u\x1b[13;2u\x1b[9;2u\x1b[127;5u\x1b[97;5u\x1b[99;5u\x1b[106;5u\x1b[97;3u"
                "\x1b[57399u\x1b[57414;5u\x1b[57417u\x1b[97;1:3u\x1b[?1u\x1b[>1u"},
      {"modify_other_keys", "\x1b[27;5;97~\x1b[27;3;120~\x1b[27;2;13~\x1b[27;5;9~\x1b[27;6;64~"},
      {"alt", "\x1b" "a\x1bZ\x1b" "1\x1b\x1b[A\x1b\x1bOP\x1b\x03\x1b\xc3\xa4\x1b\x1b\x1bO"},
      {"paste", "\x1b[200~pasted, text\r\n\xc3\xa9\x1b[201x\x1b[201~after"},
      {"replies", "\x1b[?62;4c\x1b[12;40R\x1b[>0;10;1c\x1b[?2004;1$y"},
  };
  for (const auto& [name, bytes] : groups) {
    write("key_decoder", name, "\x01" + bytes);
    write("key_decoder", std::string(name) + "_latin1", std::string(1, '\x00') + bytes);
  }
  write("key_decoder", "timed", "\x07\x1b[1;5A\x1b[200~abc\x1b[201~\x1b\x1b" "x\xe2\x95");
}

screen::HelpTopic topic(std::string name, int h, int w, const std::string& text) {
  screen::HelpTopic t;
  t.name = std::move(name);
  t.height = h;
  t.width = w;
  t.chars.assign(static_cast<size_t>(h * w), ' ');
  t.attrs.assign(static_cast<size_t>(h * w), 0x1F);
  std::copy(text.begin(), text.end(), t.chars.begin());
  return t;
}

// A format-1 file: cells as (character, attribute) units with FFh runs, and an
// attribute block of flags.
Bytes format1_file() {
  Bytes out(6, 0);
  put_u16(out.data(), screen::kHelpFormat1);
  const uint32_t topic_at = static_cast<uint32_t>(out.size());
  Bytes cells = {'O', 0x1F, 'N', 0x1F, 'E', 0x1F, 0xFF, ' ', 0x1F, 17, 0xFF, 0xCD, 0x1E, 20};
  Bytes flags(40, 0);
  Bytes head(11, 0);
  put_u16(head.data(), static_cast<uint16_t>(cells.size()));
  put_u16(head.data() + 2, static_cast<uint16_t>(flags.size()));
  head[6] = 2, head[7] = 20, head[8] = 0x85, head[9] = 10, head[10] = 2;  // fixed at 5, 10; one hot spot
  out.insert(out.end(), head.begin(), head.end());
  const Bytes spot = {1, 1, 3, 0x1F, 0x70, 'O', 'R', 'E', 'T', 'U', 'R', 'N', ' ', ' '};
  out.insert(out.end(), spot.begin(), spot.end());
  out.insert(out.end(), cells.begin(), cells.end());
  out.insert(out.end(), flags.begin(), flags.end());
  put_u32(out.data() + 2, static_cast<uint32_t>(out.size()));
  const std::string entry = "ONE     ";
  out.insert(out.end(), entry.begin(), entry.end());
  out.insert(out.end(), {0, 0, 0, 0});
  put_u32(out.data() + out.size() - 4, topic_at);
  return out;
}

void help_seeds(const fs::path& source_dir) {
  std::ifstream in(source_dir / "help" / "TAGHELP.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  std::vector<screen::HelpTopic> topics;
  tools::HelpSourceError error;
  Bytes file;
  std::string why;
  write("help_source", "taghelp.txt", source);
  if (tools::parse_help_source(source, topics, error) && screen::write_help_file(topics, file, why))
    write("help_file", "taghelp", file);

  // Three hot spots, a single link, a fixed window and cells that show what is under them.
  screen::HelpTopic one = topic("ONE", 4, 30, "Go to TWO, THREE or back");
  one.spots = {{1, 7, 3, 0x1F, 0x70, 'T', "TWO"}, {1, 12, 5, 0x1F, 0x70, 'H', "THREE"},
               {1, 21, 4, 0x1F, 0x70, 'B', "RETURN"}};
  screen::HelpTopic two = topic("TWO", 3, 12, "Linked");
  two.single_link = true;
  two.spots = {{1, 1, 1, 0x07, 0x4E, 'O', "ONE"}};
  screen::HelpTopic three = topic("THREE", 5, 40, "Fixed, see-through");
  three.fixed = true, three.row = 2, three.col = 3;
  three.flags.assign(200, 0);
  for (size_t i = 40; i < 200; ++i) three.flags[i] = static_cast<uint8_t>(0x20 | (i % 16));
  if (screen::write_help_file({one, two, three}, file, why)) write("help_file", "links", file);
  if (screen::write_help_file({topic("X", 1, 1, "x")}, file, why)) write("help_file", "tiny", file);
  write("help_file", "format1", format1_file());
  // An index entry whose topic offset is just below 4 GB: the reader's bounds check once
  // wrapped round and read far past the file.
  write("help_file", "offset_overflow",
        Bytes{0xE0, 0x49, 7, 0, 0, 0, 0, 'O', 'N', 'E', ' ', ' ', ' ', ' ', ' ', 0xF8, 0xFF, 0xFF, 0xFF});
}

void options_seeds() {
  Bytes file = {0x86, 0xA7, 0, 0};
  const OptionsBlock& builtin = builtin_options();
  file.insert(file.end(), builtin.begin(), builtin.end());
  write("options", "builtin", file);
  // A collating sequence that sorts lower case with upper case, other month names and
  // texts that fill their fields to the last byte.
  Bytes other = file;
  for (int c = 'a'; c <= 'z'; ++c) other[4 + c] = static_cast<uint8_t>(c - 32);
  const std::string months = "ENEFEBMARABRMAYJUNJULAGOSEPOCTNOVDIC";
  for (int m = 0; m < 12; ++m)
    for (int k = 0; k < 4; ++k)
      other[4 + options_layout::kAbbr + 4 * m + k] = k < 3 ? static_cast<uint8_t>(months[3 * m + k]) : 0;
  for (size_t i = 0; i < 13; ++i) other[4 + options_layout::kNames + i] = 'W';
  for (size_t i = 0; i < 3; ++i) other[4 + options_layout::kAm + i] = 'm';
  other[4 + options_layout::kAnswers + 1] = 'w';  // the Abort line answers to W
  write("options", "other", other);
  write("options", "short", Bytes(file.begin(), file.begin() + 600));
}

// Data files: a byte naming the file (0 NAMES, 1 RET_ADDR, 2 CATEGORY), a byte of
// switches (bit 0: change records), the data file, then each key file after "KEYFILE:".
// Made by the file statements on files in memory: empty files, and files with records,
// deleted ones among them, and a name key two levels deep.
void data_file_seeds() {
  platform::MemFileSystem files;
  auto seed = [&files](const std::string& name, char kind, const std::string& stem, int keys) {
    std::string in = {kind, 0};
    in += files.contents(stem + ".DAT");
    for (int k = 1; k <= keys; ++k) in += "KEYFILE:" + files.contents(stem + ".K0" + std::to_string(k));
    write("data_files", name, in);
    in[1] = 1;
    write("data_files", name + "_change", in);
  };
  {
    fuzz::Station s(&files);
    try {
      for (Operand f : {s.names.file, s.ret.file, s.cat.file}) files::CREATE(f);
      seed("names_empty", 0, "NAMES", 1);
      seed("categories_empty", 2, "CATEGORY", 2);
      for (int i = 0; i < 20; ++i) {
        s.set_text(s.names.name, i % 7 == 6 ? "" : "NAME " + std::to_string(i % 13));
        put(s.names.cat[0], i % 4);
        files::ADD(s.names.file);
      }
      for (int r : {4, 11}) {
        files::GET(s.names.file, s.n(r));
        files::DELETE(s.names.file);
      }
      for (int i = 1; i <= 5; ++i) {
        put(s.cat.cat_no, i);
        s.set_text(s.cat.category, "CATEGORY " + std::to_string(i));
        files::ADD(s.cat.file);
      }
      files::GET(s.cat.file, s.n(2));
      files::DELETE(s.cat.file);
      for (const char* name : {"HOME", "OFFICE", "home"}) {
        s.set_text(s.ret.name, name);
        files::ADD(s.ret.file);
      }
      for (Operand f : {s.names.file, s.ret.file, s.cat.file}) files::CLOSE(f);
    } catch (const ProgramEnd&) {
      std::fprintf(stderr, "fuzz_seeds: the file statements failed\n");
    }
  }
  seed("names", 0, "NAMES", 1);
  seed("returns", 1, "RET_ADDR", 1);
  seed("categories", 2, "CATEGORY", 2);
  seed("names_no_key", 0, "NAMES", 0);
}

// The journal: a switch byte (bit 0 applied, bit 1 two records, bit 2 a transaction),
// then writes: file, mode (bit 0: from the file's end), 8-byte offset, 2-byte length,
// bytes. Writes a station makes (a name changed, a record appended, a key header), and
// writes outside the files (a terabyte past the end, an offset that wraps, a file
// NAMES does not have, nothing at all).
void journal_seeds() {
  auto put_write = [](Bytes& in, uint8_t file, uint8_t mode, uint64_t offset, const Bytes& bytes) {
    in.push_back(file);
    in.push_back(mode);
    for (int i = 0; i < 8; ++i) in.push_back(static_cast<uint8_t>(offset >> (8 * i)));
    in.push_back(static_cast<uint8_t>(bytes.size()));
    in.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    in.insert(in.end(), bytes.begin(), bytes.end());
  };
  Bytes name(30, ' ');
  for (size_t i = 0; i < 7; ++i) name[i] = static_cast<uint8_t>("CHANGED"[i]);
  Bytes record(143, ' ');
  record[0] = 1;
  std::fill(record.begin() + 1, record.begin() + 5, 0);
  const struct {
    const char* name;
    uint8_t switches;
    std::vector<std::tuple<uint8_t, uint8_t, uint64_t, Bytes>> writes;
  } seeds[] = {
      {"name_changed", 0, {{0, 0, 461 + 2 * 143 + 5, name}}},
      {"record_appended", 1, {{0, 1, 0, record}, {1, 0, 0, Bytes(35, 0)}}},
      {"two_records", 2, {{0, 0, 461 + 5, name}, {0, 1, 0, record}}},
      {"transaction", 4, {{0, 1, 0, record}, {0, 1, 143, record}}},
      {"terabyte_past", 0, {{0, 0, uint64_t{1} << 40, Bytes(16, 'X')}}},
      {"offset_wraps", 0, {{1, 0, UINT64_MAX - 15, Bytes(32, 'Y')}}},
      {"no_such_file", 0, {{7, 0, 512, Bytes(16, 'Z')}}},
      {"nothing", 0, {{0, 0, 0, Bytes{}}}},
  };
  for (const auto& s : seeds) {
    Bytes in{s.switches};
    for (const auto& [file, mode, offset, bytes] : s.writes) put_write(in, file, mode, offset, bytes);
    write("journal", s.name, in);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  out_dir = argv[2];
  key_decoder_seeds();
  help_seeds(argv[1]);
  options_seeds();
  data_file_seeds();
  journal_seeds();
  return 0;
}
