// Fuzz harness: a help file, read as F1 reads it.
//
// Input: the whole help file. Every topic its index names is read in both formats;
// then the first topics (and one the index does not name) are shown in a help window
// on the in-memory terminal, with a fixed script of keys that moves between hot
// spots, follows links and goes back. Checked beside the sanitizers:
//   - a topic read has exactly height x width characters, attributes and flags,
//     at most 2000 cells, and the links its link code says;
//   - when the window closes, the display is exactly as it was before.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "fuzz/require.h"
#include "fuzz/screen_runtime.h"
#include "platform/bytes.h"
#include "platform/key_codes.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/help_file.h"

namespace {

using namespace tagset;
using namespace tagset::platform::keys;

constexpr size_t kTopicsRead = 256, kTopicsShown = 4;

void check_topic(const std::vector<uint8_t>& file, uint32_t offset, int format) {
  const std::optional<screen::HelpTopic> t = screen::read_help_topic(file, offset, format);
  if (!t) return;
  FUZZ_REQUIRE(size_t{offset} + 11 <= file.size());
  const size_t cells = static_cast<size_t>(t->height) * static_cast<size_t>(t->width);
  FUZZ_REQUIRE(cells <= static_cast<size_t>(screen::kMaxHelpCells));
  FUZZ_REQUIRE(t->chars.size() == cells && t->attrs.size() == cells);
  FUZZ_REQUIRE(t->flags.empty() || t->flags.size() == cells);
  const uint8_t links = file[offset + 10];
  FUZZ_REQUIRE(t->single_link == (links == 1));
  FUZZ_REQUIRE(t->spots.size() == (links == 0 ? 0u : links == 1 ? 1u : links - 1u));
}

// False when the program ended (the script ran out inside a chain of links).
bool show(fuzz::ScreenRuntime& r, const std::string& topic) {
  platform::MemTerminal& term = r.fresh_terminal();
  term.push_keys({kTab, kRight, kDown, kEnd, kLeft, kUp, kHome, kShiftTab, 'a', 'Z', '1', kF3, kEnter, kTab, kEnter,
                  kPgUp, kPgDn, kPgUp, kF1, kEnter, kF1, kDel});
  for (int i = 0; i < 8; ++i) term.push_key(kEsc);
  const std::vector<platform::Cell> before = fuzz::ScreenRuntime::cells();
  try {
    screen::show_help(topic);
  } catch (const ProgramEnd&) {
    return false;
  }
  FUZZ_REQUIRE(fuzz::ScreenRuntime::cells() == before);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  std::vector<std::string> names;
  if (size >= 6) {
    const uint32_t index = get_u32(data + 2);
    for (size_t at = index; index > 6 && at + 12 <= size && names.size() < kTopicsRead; at += 12) {
      const uint32_t offset = get_u32(data + at + 8);
      names.emplace_back(reinterpret_cast<const char*>(data + at), 8);
      check_topic(file, offset, 1);
      check_topic(file, offset, 2);
    }
  }

  fuzz::ScreenRuntime r;
  r.files.put("TAGHELP.HLP", std::string(file.begin(), file.end()));
  screen::set_help_file("TAGHELP");
  // Something on the display for the window to cover and give back.
  screen::write_text("UNDER THE HELP WINDOW", 5, 10, -1, 0x1E);
  screen::fill_area(12, 1, 3, 80, 0xB1, 0x35);
  std::set<std::string> shown;
  for (const std::string& name : names) {
    if (shown.size() >= kTopicsShown) break;
    if (shown.insert(name).second && !show(r, name)) return 0;
  }
  show(r, "NOSUCH");
  return 0;
}
