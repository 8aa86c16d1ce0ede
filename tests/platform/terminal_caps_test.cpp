// The terminal's capabilities as the system's terminfo database has them (the entries of
// ncurses-base, which every Debian system has), and the terminals that are refused.
#include "platform/terminal_caps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/key_codes.h"

namespace tagset::platform {
namespace {

using namespace keys;

uint16_t key_of(const TerminalCaps& c, const std::string& sequence) {
  for (const auto& [s, code] : c.keys)
    if (s == sequence) return code;
  return 0;
}

TEST(TerminalCaps, EachEntryGivesItsOwnSequencesColoursAndKeys) {
  struct Case {
    const char* term;
    const char* colorterm;
    std::string alternate_on, keypad_on, cursor_off, shape_underline, paste_on;
    int colours;
    bool direct;
    std::vector<std::pair<std::string, uint16_t>> some_keys;
  } cases[] = {
      {"xterm-256color", nullptr, "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1h\x1b=", "\x1b[?25l", "\x1b[3 q", "\x1b[?2004h",
       256, false, {{"\x1bOP", kF1}, {"\x1b[24~", kF12}, {"\x1bOA", kUp}, {"\x1b[1;5D", kCtrlLeft}, {"\x1bOM", kEnter}}},
      {"xterm-256color", "truecolor", "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1h\x1b=", "\x1b[?25l", "\x1b[3 q",
       "\x1b[?2004h", 256, true, {}},
      {"rxvt-unicode-256color", nullptr, "\x1b[?1049h", "\x1b=", "\x1b[?25l", "", "", 256, false,
       {{"\x1b[11~", kF1}, {"\x1b[7~", kHome}, {"\x1bOd", kCtrlLeft}}},
      {"linux", nullptr, "", "", "\x1b[?25l\x1b[?1c", "", "", 8, false, {{"\x1b[[A", kF1}, {"\x1b[1~", kHome}}},
      // The padding of its strings ("$<2>") is not sent.
      {"vt100", "truecolor", "", "\x1b[?1h\x1b=", "", "", "", 0, false, {{"\x1bOP", kF1}, {"\x1bOA", kUp}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::string why;
    const std::optional<TerminalCaps> caps = read_terminal_caps(c.term, c.colorterm, &why);
    ASSERT_TRUE(caps) << why;
    EXPECT_EQ(caps->name, c.term);
    EXPECT_EQ(caps->alternate_on, c.alternate_on);
    EXPECT_EQ(caps->keypad_on, c.keypad_on);
    EXPECT_EQ(caps->cursor_off, c.cursor_off);
    EXPECT_EQ(caps->cursor_shapes[0], c.shape_underline);
    EXPECT_EQ(caps->paste_on, c.paste_on);
    EXPECT_EQ(caps->colours, c.colours);
    EXPECT_EQ(caps->direct_colour, c.direct);
    EXPECT_EQ(caps->bell_sequence, "\a");
    for (const auto& [sequence, code] : c.some_keys) EXPECT_EQ(key_of(*caps, sequence), code) << key_name(code);
    std::set<std::string> seen;
    for (const auto& [sequence, code] : caps->keys) {
      EXPECT_TRUE(seen.insert(sequence).second) << "listed twice: " << ::testing::PrintToString(sequence);
      EXPECT_TRUE(sequence.size() >= 2 && sequence[0] == '\x1b') << ::testing::PrintToString(sequence);
    }
  }
}

TEST(TerminalCaps, TerminalsThatCannotShowTheScreenAreRefusedWithWhatToDo) {
  struct Case {
    const char* term;
    std::string says;
  } cases[] = {
      {nullptr, "TERM is not set"},
      {"", "TERM is not set"},
      {"dumb", "The terminal type \"dumb\" (TERM) cannot show a full screen"},
      {"no-such-terminal", "The terminal type \"no-such-terminal\" (TERM) is not in the terminfo database"},
      // What the environment holds is not sent to the terminal as it is.
      {"\x1b]0;x\a", "The terminal type \"?]0;x?\" (TERM) is not in the terminfo database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "unset" : c.term);
    std::string why;
    EXPECT_FALSE(read_terminal_caps(c.term, nullptr, &why));
    EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
  }
}

}  // namespace
}  // namespace tagset::platform
