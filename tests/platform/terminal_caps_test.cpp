// The terminal's capabilities as the system's terminfo database has them (the entries of
// ncurses-base, which every Debian system has, and a few of our own), and the terminals
// that are refused.
#include "platform/terminal_caps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/key_codes.h"
#include "tests/deadline.h"

namespace tagset::platform {
namespace {

using namespace keys;

// Entries of our own beside the system's: compiled with tic into a folder of their own,
// which TERMINFO names while the tests run.
class TerminalCaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char folder[] = "/tmp/tagset-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    const std::string source = folder_ + "/entries.src";
    std::FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "tagset-direct|an xterm with direct colour,\n\tRGB, use=xterm-256color,\n"
        "tagset-adm|a terminal that addresses its cursor in a way of its own,\n"
        "\tam, cols#80, lines#24, clear=^Z, cup=\\E=%p1%' '%+%c%p2%' '%+%c,\n"
        "tagset-paper|a printing terminal,\n\thc, cols#132, cup=\\E[%i%p1%d;%p2%dH,\n",
        f);
    std::fclose(f);
    const deadline::CommandResult r =
        deadline::run_command("tic -x -o " + folder_ + " " + source + " 2>&1", std::chrono::seconds(10));
    ASSERT_EQ(r.status, 0) << r.out;
    setenv("TERMINFO", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    unsetenv("TERMINFO");
    deadline::run_command("rm -rf " + folder_, std::chrono::seconds(10));
  }
  static std::string folder_;
};
std::string TerminalCaps::folder_;

uint16_t key_of(const platform::TerminalCaps& c, const std::string& sequence) {
  for (const auto& [s, code] : c.keys)
    if (s == sequence) return code;
  return 0;
}

TEST_F(TerminalCaps, EachEntryGivesItsOwnSequencesColoursAndKeys) {
  struct Case {
    const char* term;
    std::string alternate_on, keypad_on, cursor_off, shape_underline, paste_on;
    int colours;
    bool direct;
    std::vector<std::pair<std::string, uint16_t>> some_keys;
  } cases[] = {
      {"xterm-256color", "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1h\x1b=", "\x1b[?25l", "\x1b[3 q", "\x1b[?2004h",
       256, false, {{"\x1bOP", kF1}, {"\x1b[24~", kF12}, {"\x1bOA", kUp}, {"\x1b[1;5D", kCtrlLeft}, {"\x1bOM", kEnter}}},
      {"tagset-direct", "\x1b[?1049h\x1b[22;0;0t", "\x1b[?1h\x1b=", "\x1b[?25l", "\x1b[3 q", "\x1b[?2004h", 256,
       true, {{"\x1bOP", kF1}}},
      {"rxvt-unicode-256color", "\x1b[?1049h", "\x1b=", "\x1b[?25l", "", "", 256, false,
       {{"\x1b[11~", kF1}, {"\x1b[7~", kHome}, {"\x1bOd", kCtrlLeft}}},
      {"linux", "", "", "\x1b[?25l\x1b[?1c", "", "", 8, false, {{"\x1b[[A", kF1}, {"\x1b[1~", kHome}}},
      // The padding of its strings ("$<2>") is not sent.
      {"vt100", "", "\x1b[?1h\x1b=", "", "", "", 0, false, {{"\x1bOP", kF1}, {"\x1bOA", kUp}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    std::string why;
    const std::optional<platform::TerminalCaps> caps = read_terminal_caps(c.term, &why);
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

TEST_F(TerminalCaps, TerminalsThatCannotShowTheScreenAreRefusedWithWhatToDo) {
  struct Case {
    const char* term;
    std::string says;
  } cases[] = {
      {nullptr, "TERM is not set"},
      {"", "TERM is not set"},
      {"dumb", "The terminal type \"dumb\" (TERM) cannot show a full screen"},
      {"no-such-terminal", "The terminal type \"no-such-terminal\" (TERM) is not in the terminfo database"},
      {"tagset-paper", "The terminal type \"tagset-paper\" (TERM) cannot show a full screen"},
      {"tagset-adm", "The terminal type \"tagset-adm\" (TERM) moves its cursor in a way TAGSET does not speak"},
      // What the environment holds is not sent to the terminal as it is.
      {"\x1b]0;x\a", "The terminal type \"?]0;x?\" (TERM) is not in the terminfo database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "unset" : c.term);
    std::string why;
    EXPECT_FALSE(read_terminal_caps(c.term, &why));
    EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
  }
}

}  // namespace
}  // namespace tagset::platform
