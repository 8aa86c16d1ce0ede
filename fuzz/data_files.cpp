// Fuzz harness: a data file and its key files, worked on by the file statements.
//
// Input: a byte that picks the file (NAMES, RET_ADDR or CATEGORY, by its value modulo
// 3), a byte of switches (bit 0: also change records), then the data file; each key
// file follows its separator "KEYFILE:" (a key file that is not there is rebuilt, as
// the program's start does). The statements open the file shared, walk it in record
// order and in the order of each key, forwards and backwards, read records by number
// and by key position and, with bit 0, hold, change, delete and add records; then the
// data tool's checker reads the files. A fatal error is a sound end for damaged
// files. Checked beside the sanitizers:
//   - a walk names only records the file holds, meets each once in record order, and
//     ends (in key order within as many steps as the key file has room for entries);
//   - files the checker finds sound, and whose descriptors are the ones the program
//     declares, are still sound after the statements, unless a fatal error stopped
//     them. (The checker keys records by the descriptors in the file, the statements
//     by the declaration; the open compares only key lengths and flags.)
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/program_end.h"
#include "core/runtime.h"
#include "files/data_format.h"
#include "files/key_format.h"
#include "files/statements.h"
#include "fuzz/require.h"
#include "fuzz/station.h"
#include "platform/bytes.h"
#include "platform/mem_files.h"
#include "tools/tagdata/check.h"

namespace {

using namespace tagset;
using namespace tagset::files;
using fuzz::Station;

constexpr std::string_view kSeparator = "KEYFILE:";
const char* const kDataNames[] = {"NAMES.DAT", "RET_ADDR.DAT", "CATEGORY.DAT"};

// The descriptor area (after the header, up to the first record) that CREATE writes
// for each of the three files.
const std::string& declared_descriptors(int kind) {
  static const std::vector<std::string> areas = [] {
    platform::MemFileSystem fs;
    Station s(&fs);
    for (Operand f : {s.names.file, s.ret.file, s.cat.file}) {
      CREATE(f);
      CLOSE(f);
    }
    std::vector<std::string> out;
    for (const char* name : kDataNames) {
      const std::string raw = fs.contents(name);
      out.push_back(raw.size() < kHeaderSize ? "" : raw.substr(kHeaderSize));  // a new file has no records
    }
    return out;
  }();
  return areas[static_cast<size_t>(kind)];
}

bool declared(const platform::MemFileSystem& fs, int kind) {
  const std::string raw = fs.contents(kDataNames[kind]), &want = declared_descriptors(kind);
  return raw.size() >= kHeaderSize + want.size() &&
         get_u32(reinterpret_cast<const uint8_t*>(raw.data()) + 21) == kHeaderSize + want.size() &&
         raw.compare(kHeaderSize, want.size(), want) == 0;
}

bool sound(platform::MemFileSystem& fs, const std::string& data_name) {
  tagdata::CheckResult result;
  tagdata::check_data_file("/mem", data_name, "", &result, &fs);
  return result.findings.empty();
}

// The file, its keys and a text field to change, for the file the input picked.
struct Target {
  Operand file, text;
  std::vector<Operand> keys;
  std::string stem;  // the data file's name without ".DAT"
};

// How many whole records the data file holds, from its header and its size.
uint32_t records_held(const platform::MemFileSystem& fs, const std::string& name) {
  const std::string raw = fs.contents(name);
  if (raw.size() < kHeaderSize) return 0;
  const auto* h = reinterpret_cast<const uint8_t*>(raw.data());
  const uint16_t length = get_u16(h + 19);
  const uint32_t offset = get_u32(h + 21);
  if (length == 0 || raw.size() <= offset) return 0;
  return static_cast<uint32_t>((raw.size() - offset) / length);
}

// Steps through the file with `step` until an error (the end). Every record met is
// one the file holds; in record order each is met once; in key order (where a damaged
// key file may name a record twice) the walk ends within `entries` steps, the most
// the key file can hold.
void walk(const Target& t, Operand order, uint32_t held, uint64_t entries, void (*step)(Operand)) {
  const bool by_record = order == t.file;
  const uint64_t limit = by_record ? held : entries;
  SET(order);
  std::set<int32_t> seen;
  for (uint64_t i = 0; i <= limit; ++i) {
    step(t.file);
    if (error_code() != 0) return;
    const int32_t at = POINTER(t.file);
    FUZZ_REQUIRE(at >= 1 && static_cast<uint32_t>(at) <= held);
    if (by_record) FUZZ_REQUIRE(seen.insert(at).second);
  }
  FUZZ_REQUIRE(false);  // more steps than there can be records or entries: going round for ever
}

// The most entries key file `name` can hold: every block a node of the shortest entries.
uint64_t most_entries(const platform::MemFileSystem& fs, const std::string& name) {
  return fs.contents(name).size() / kBlockSize * (kNodeRoom / 6) + 1;
}

void exercise(Station& s, const platform::MemFileSystem& fs, const Target& t, uint32_t held, bool change) {
  STALE_TIMEOUT(s.n(1));
  SHARE(t.file);
  if (error_code() == 46) {  // a key file must be rebuilt: as the program's start does
    CLOSE(t.file);
    BUILD(t.file);
    CLOSE(t.file);
    SHARE(t.file);
  }
  if (error_code() != 0 && error_code() != 67) return;
  for (void (*step)(Operand) : {NEXT, PREVIOUS}) walk(t, t.file, held, 0, step);
  for (size_t k = 0; k < t.keys.size(); ++k) {
    const uint64_t entries = most_entries(fs, t.stem + ".K0" + std::to_string(k + 1));
    for (void (*step)(Operand) : {NEXT, PREVIOUS}) walk(t, t.keys[k], held, entries, step);
  }
  for (Operand key : t.keys)
    for (int32_t n : {1, 2, 15, static_cast<int32_t>(held)}) GET(key, s.n(n));
  for (int32_t n : {1, 3, static_cast<int32_t>(held), static_cast<int32_t>(held) + 1}) GET(t.file, s.n(n));
  if (!change) return;
  GET(t.file, s.n(1));
  if (error_code() == 0) {
    HOLD(t.file, s.n(5));
    s.set_text(t.text, "CHANGED");
    PUT(t.file);
    RELEASE(t.file);
  }
  GET(t.keys[0], s.n(1));
  if (error_code() == 0) DELETE(t.file);
  s.set_text(t.text, "ADDED");
  if (t.file == s.cat.file) put(s.cat.cat_no, 97);
  ADD(t.file);
  CLOSE(t.file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int kind = data[0] % 3;
  const bool change = (data[1] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<std::string_view> parts;
  for (size_t at; (at = rest.find(kSeparator)) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(rest);

  platform::MemFileSystem fs;
  const std::string data_name = kDataNames[kind];
  const std::string stem = data_name.substr(0, data_name.size() - 4);
  fs.put(data_name, std::string(parts[0]));
  for (size_t k = 1; k < parts.size() && k <= 2; ++k) fs.put(stem + ".K0" + std::to_string(k), std::string(parts[k]));
  const bool was_sound = declared(fs, kind) && sound(fs, data_name);
  const uint32_t held = records_held(fs, data_name);

  bool ended = false;
  {
    Station s(&fs);
    const Target t = kind == 0   ? Target{s.names.file, s.names.name, {s.names.name_key}, stem}
                     : kind == 1 ? Target{s.ret.file, s.ret.name, {s.ret.name_key}, stem}
                                 : Target{s.cat.file, s.cat.category, {s.cat.cat_key, s.cat.catname_key}, stem};
    try {
      exercise(s, fs, t, held, change);
      s.runtime.run_exit_steps();
    } catch (const ProgramEnd&) {
      ended = true;
    }
  }
  if (was_sound && !ended) FUZZ_REQUIRE(sound(fs, data_name));
  return 0;
}
