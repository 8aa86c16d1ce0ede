#include <gtest/gtest.h>

#include <utility>

#include "core/command_line.h"

namespace tagset {
namespace {

struct SwitchCase {
  const char* tail;
  const char* slots;  // the nine slots "XVBELSMCF" joined by '|'
  int delay;  // minutes
  bool sound, pause, no_stop;
};

std::string joined(const CommandLine& line) {
  std::string s;
  for (size_t i = 0; i < line.slots.size(); ++i) s += (i ? "|" : "") + line.slots[i];
  return s;
}

TEST(CommandLine, SlotsAndEffects) {
  const SwitchCase cases[] = {
      {"", "||||||||", 10, true, true, false},
      {"/VB", "| | ||||||", 0, false, true, false},
      {"V=5", "|5|||||||", 5, true, true, false},
      {"/V=5", "| |||||||", 0, true, true, false},
      {"V=61", "|61|||||||", 60, true, true, false},
      {"V=60", "|60|||||||", 60, true, true, false},
      {"V", "V||||||||", 10, true, true, false},
      {"ABC", "ABC||||||||", 10, true, true, false},
      {"E=Y B=N", "||N|Y|||||", 10, false, true, false},
      {"e=y b=n", "||n|y|||||", 10, false, true, false},
      {"/elscf", "||| | | || | ", 10, true, false, true},
      {"L=Y S=y C=N F=n", "||||Y|y||N|n", 10, true, true, false},
      // The last of two values wins; a value beats a slash group; "X=" is a blank.
      {"V=2 /V v=3 X=", " |3|||||||", 3, true, true, false},
      // Positional arguments fill the slots still free, in letter order.
      {"V=1 one two", "one|1|two||||||", 1, true, true, false},
      // Quotes, commas (an empty argument fills a slot too) and control characters.
      {"\"a b\",,c\tB=Y", "a b||Y|c|||||", 10, true, true, false},
      {",x", "|x|||||||", 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const CommandLine line = parse_command_line(c.tail);
    ASSERT_FALSE(line.too_many);
    EXPECT_EQ(joined(line), c.slots);
    const Settings s = settings_from(line);
    EXPECT_EQ(s.blank_delay, std::chrono::minutes(c.delay));
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.halt_pause, c.pause);
    EXPECT_EQ(s.stop_screen_suppressed, c.no_stop);
    EXPECT_EQ(s.switches, line.slots);
  }
}

TEST(CommandLine, WrongSwitchValuesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"V=0 B=N S=n C=Y E=y L=N F=n", ""},
      {"/VBC", ""},                       // given without values
      {"V= 7 B=Yes S=no M=anything", ""},  // by the first letter, as the program reads them
      {"ABC", ""},  // a positional argument fills slot X, which takes anything
      {"V=abc", "V=abc: the screen-blanking delay is a whole number of minutes (0 to 60)"},
      {"V=5min", "V=5min: the screen-blanking delay is a whole number of minutes (0 to 60)"},
      {"V=-1", "V=-1: the screen-blanking delay is a whole number of minutes (0 to 60)"},
      {"B=off", "B=off: the bell switch takes Y or N"},
      {"C=1", "C=1: the Program Stop screen switch takes Y or N"},
      // A positional argument that lands in a slot is held to the slot's rule.
      {"one 5 two", "B=two: the bell switch takes Y or N"},
  };
  for (const auto& [tail, problem] : cases) {
    SCOPED_TRACE(tail);
    EXPECT_EQ(wrong_switch(parse_command_line(tail)), problem);
  }
}

TEST(CommandLine, ValuesAreCutTo78Characters) {
  const std::string long_value(100, 'a');
  EXPECT_EQ(parse_command_line("M=" + long_value).slots[6], std::string(78, 'a'));
  EXPECT_EQ(parse_command_line(long_value).slots[0], std::string(78, 'a'));
}

TEST(CommandLine, AtMostEighteenArguments) {
  std::string words;
  for (int i = 0; i < 18; ++i) words += "w ";
  EXPECT_FALSE(parse_command_line(words).too_many);
  EXPECT_TRUE(parse_command_line(words + "w").too_many);
  EXPECT_TRUE(parse_command_line(std::string(19, ',')).too_many);  // empty ones count
  EXPECT_FALSE(parse_command_line(std::string(18, ',')).too_many);
}

TEST(CommandLine, TailJoinsArgumentsAndIsCut) {
  const char* argv[] = {"tagset", "V=5", "/B"};
  EXPECT_EQ(command_tail(3, argv), "V=5 /B");
  const std::string big(200, 'x');
  const char* argv2[] = {"tagset", big.c_str()};
  EXPECT_EQ(command_tail(2, argv2).size(), 127u);
}

}  // namespace
}  // namespace tagset
