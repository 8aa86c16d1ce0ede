// The help source reader, the compiler tool, and the program's own help source.
#include "tools/help_compiler/help_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <unistd.h>

#include "screen/entries.h"
#include "tests/deadline.h"
#include "tests/screen/help_file_reader.h"

namespace tagset::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::map<std::string, helptest::ReadTopic> compile(const std::string& source) {
  std::vector<screen::HelpTopic> topics;
  HelpSourceError err;
  EXPECT_TRUE(parse_help_source(source, topics, err)) << err.line << ": " << err.message;
  Bytes file;
  std::string why;
  EXPECT_TRUE(screen::write_help_file(topics, file, why)) << why;
  return helptest::read_help(file);
}

TEST(HelpSource, DrawsFrameTextAndHotSpots) {
  const auto topics = compile(
      "# a comment\n"
      "@colours 1F 1B 1E 70\n"
      "@topic first 6 20\n"
      "@title Hi\n"
      "Go to [[Keys|keys]] now\r\n"
      "@rule\n"
      "[[Back|RETURN|x]] \\xFE\\\\\n"
      "@end\n"
      "@topic KEYS * 12 3 40\n"
      "@colours 07 70 0F 70\n"
      "@@ at\n"
      "\n"
      "Two\n"
      "\n"
      "@hotspot 4 3 3 FIRST\n"
      "@end\n");
  const auto& f = topics.at("FIRST   ");
  EXPECT_EQ(f.row_byte, 0);  // placed near the field
  EXPECT_EQ(f.text(1), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD Hi \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(f.text(2), "\xBA Go to Keys now   \xBA");
  EXPECT_EQ(f.text(3), "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6");
  EXPECT_EQ(f.text(4), "\xBA Back \xFE\\          \xBA");
  EXPECT_EQ(f.text(6), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(f.attrs[0], 0x1B);       // frame
  EXPECT_EQ(f.attrs[20 + 3], 0x1F);  // text
  EXPECT_EQ(f.attrs[20 + 8], 0x1E);  // under the hot spot
  ASSERT_EQ(f.link_code, 3);
  EXPECT_EQ(f.spots[0].row, 2);
  EXPECT_EQ(f.spots[0].col, 9);
  EXPECT_EQ(f.spots[0].length, 4);
  EXPECT_EQ(f.spots[0].letter, 'K');
  EXPECT_EQ(f.spots[0].target, "KEYS    ");
  EXPECT_EQ(f.spots[0].normal, 0x1E);
  EXPECT_EQ(f.spots[0].highlight, 0x70);
  EXPECT_EQ(f.spots[1].letter, 'X');
  EXPECT_EQ(f.spots[1].target, "RETURN  ");

  // Height * fits the text (trailing empty rows dropped); fixed position; own colours.
  const auto& k = topics.at("KEYS    ");
  EXPECT_EQ(k.height, 5);
  EXPECT_EQ(k.row_byte, 0x83);
  EXPECT_EQ(k.col_byte, 40);
  EXPECT_EQ(k.text(2), "\xBA @ at     \xBA");
  EXPECT_EQ(k.attrs[12 + 2], 0x07);
  ASSERT_EQ(k.spots.size(), 1u);
  EXPECT_EQ(k.spots[0].letter, 'T');  // from the text under an explicit hot spot
  EXPECT_EQ(k.spots[0].normal, 0x0F);
}

// Editors that write UTF-8 may put a byte-order mark first; the line numbers stay right.
TEST(HelpSource, SkipsAByteOrderMark) {
  const auto topics = compile("\xEF\xBB\xBF@topic A 3 10\nHello\n@end\n");
  ASSERT_EQ(topics.count("A       "), 1u);
  EXPECT_EQ(topics.at("A       ").text(2), "\xBA Hello  \xBA");
  std::vector<screen::HelpTopic> t;
  HelpSourceError err;
  EXPECT_FALSE(parse_help_source("\xEF\xBB\xBF@topic A 3 10\n\xEF\xBB\xBF\n@end\n", t, err));
  EXPECT_EQ(err.line, 2) << "only at the start of the file";
}

TEST(HelpSource, ReportsFaultsWithTheirLine) {
  std::string rows22;  // lines 2 to 23: one row more than a window of fitted height holds
  for (int i = 1; i <= 22; ++i) rows22 += "row " + std::to_string(i) + "\n";
  struct Case {
    std::string source;
    int line;
    std::string message;
  } cases[] = {
      {"stray text\n", 1, "outside a topic"},
      {"@topic A 5 20\nok\n", 1, "no @end"},
      // Faults of a topic's parts name the line of that part, not the @topic line.
      {"@topic A 3 10\n123456\n123457\n@end\n", 3, "topic A has 2 text rows; the window holds 1"},
      {"@topic A * 10\n" + rows22 + "@end\n", 23, "22 text rows; the window holds 21"},
      {"@topic A 5 10\nok\n@title much too wide\n@end\n", 3, "title or footer is wider than the frame"},
      {"@topic A 5 10\n@title ok\n@footer much too wide\n@end\n", 3, "title or footer is wider than the frame"},
      {"@topic A 5 10\n1234567\n@end\n", 2, "7 characters"},
      {"@topic A 5 10\n\tx\n@end\n", 2, "tab"},
      {"@topic A 5 20\n[[x|NOWHERE]]\n@end\n", 2, "no topic named NOWHERE"},
      {"@topic A 5 20\n[[x]]\n@end\n", 2, "[[Label|TOPIC]]"},
      {"@topic A 5 20\n@end\n@topic a 5 20\n@end\n", 3, "already defined at line 1"},
      {"@topic A 26 20\n@end\n", 1, "height"},
      {"@topic A 5 20 22 1\n@end\n", 1, "does not fit"},
      {"@topic A 5 20\n@hotspot 2 19 3 A\n@end\n", 2, "outside the window"},
      {"@topic A 5 20\n[[x|A]]\n@link A\n@end\n", 3, "not both"},
      {"@topic A 5 20\n@frobnicate\n@end\n", 2, "unknown directive"},
      {"@colours 1F 1B\n", 1, "four hex"},
      {"@topic A 5 20\nbad \\q escape\n@end\n", 2, "escape"},
      {"# only comments\n", 0, "no topics"},  // the whole file's fault: no line
      {"", 0, "no topics"},
  };
  for (const auto& c : cases) {
    std::vector<screen::HelpTopic> topics;
    HelpSourceError err;
    EXPECT_FALSE(parse_help_source(c.source, topics, err)) << c.source;
    EXPECT_EQ(err.line, c.line) << c.source << " -> " << err.message;
    EXPECT_NE(err.message.find(c.message), std::string::npos) << c.source << " -> " << err.message;
  }
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HelpCompiler, WritesTheFileOrNamesTheFaultingLine) {
  const std::string dir = ::testing::TempDir() + "helpc_" + std::to_string(getpid()) + "_";
  const std::string good = dir + "good_help.txt", bad = dir + "bad_help.txt", empty = dir + "empty.txt",
                    out = dir + "OUT.HLP";
  std::ofstream(good) << "@topic T 4 20\nHello\n@end\n";
  std::ofstream(bad) << "@topic T 4 20\nHello\n[[x|NONE]]\n@end\n";
  std::ofstream{empty};
  std::remove(out.c_str());
  const std::string tool = std::string(TAGSET_BUILD_DIR) + "/tagset_helpc";

  const deadline::CommandResult made_run = deadline::run_command(tool + " " + good + " " + out);
  ASSERT_EQ(made_run.status, 0) << made_run.out;
  const std::string made = read_file(out);
  ASSERT_GE(made.size(), 6u);
  EXPECT_EQ(made.substr(0, 2), "\xE0\x49");

  const deadline::CommandResult failed = deadline::run_command(tool + " " + bad + " " + out);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, bad + ":3: no topic named NONE\n");
  EXPECT_EQ(read_file(out), made);  // a failed run leaves the old file alone
  const deadline::CommandResult nothing = deadline::run_command(tool + " " + empty + " " + out);
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.out, empty + ": no topics\n");
  for (const std::string& f : {good, bad, empty, out}) std::remove(f.c_str());
}

TEST(ProgramHelp, HasEveryTopicTheProgramNamesAndFitsTheScreen) {
  const std::string source = read_file(std::string(TAGSET_SOURCE_DIR) + "/help/TAGHELP.txt");
  const auto topics = compile(source);
  for (const char* name :
       {"BEG_HLP", "MAIN", "CAT_T", "CAT_F", "CAT_LIST", "SEL_CAT", "ADDR_T", "ADDR_F", "RET_T", "RET_F", "ONE_TIME",
        "INFO_MNU", "SEL_NO", "SEL_NO1", "PRINTER", "STOP"})
    EXPECT_TRUE(topics.count(screen::topic_name(name))) << name;
  std::set<std::string> targets;
  for (const auto& [name, t] : topics) {
    EXPECT_LE(t.height, 25) << name;
    EXPECT_LE(t.width, 80) << name;
    if (t.row_byte & 0x80) {
      EXPECT_LE((t.row_byte & 0x7F) + t.height - 1, 25) << name;
      EXPECT_LE(t.col_byte + t.width - 1, 80) << name;
    }
    for (const auto& s : t.spots) targets.insert(s.target);
  }
  // The main menu's help leads to the help of each screen it opens.
  for (const char* name : {"CAT_T", "ADDR_T", "RET_T", "ONE_TIME", "SEL_CAT"})
    EXPECT_TRUE(targets.count(screen::topic_name(name))) << name;
  // The start screen promises a list of planned improvements under F1.
  std::string beg;
  const auto& b = topics.at(screen::topic_name("BEG_HLP"));
  for (int r = 1; r <= b.height; ++r) beg += b.text(r);
  EXPECT_NE(beg.find("planned"), std::string::npos);

  // The build compiled the same source beside the program.
  const std::string built = read_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP");
  EXPECT_EQ(helptest::read_help(Bytes(built.begin(), built.end())).size(), topics.size());
}

// F1 on every screen names the keys that stand in for those many terminals do not send
// (or keep for themselves, as some keep F1): two rows, as they stand, in each topic.
TEST(ProgramHelp, EveryTopicNamesTheKeysThatAlwaysWork) {
  const auto topics = compile(read_file(std::string(TAGSET_SOURCE_DIR) + "/help/TAGHELP.txt"));
  const std::string first = "Keys a terminal may not send: Ctrl-J for Ctrl-Enter, Ctrl-X for";
  const std::string second = "Ctrl-Esc, Ctrl-C for Ctrl-Break, Shift-F1 for F1.";
  for (const auto& [name, t] : topics) {
    bool found = false;
    for (int r = 2; r < t.height && !found; ++r) {
      // Text rows start at column 3, inside the frame.
      found = t.text(r).substr(2, first.size()) == first && t.text(r + 1).substr(2, second.size()) == second &&
              t.text(r + 1).substr(2 + second.size(), t.width - 4 - second.size()) ==
                  std::string(t.width - 4 - second.size(), ' ');
    }
    EXPECT_TRUE(found) << name;
  }
}

}  // namespace
}  // namespace tagset::tools
