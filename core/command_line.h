// The command line: the tail (argv joined by blanks, at most 127 characters) is
// split into at most 18 arguments and sorted into the nine switch slots
// "XVBELSMCF"; the slots then give the runtime settings.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/runtime.h"

namespace tagset {

inline constexpr size_t kMaxTail = 127;
inline constexpr size_t kMaxArguments = 18;
inline constexpr size_t kMaxSwitchValue = 78;
inline constexpr std::string_view kTooManyArguments = "\r\nToo many arguments on the command line!\r\n";

struct CommandLine {
  bool too_many = false;
  std::array<std::string, 9> slots;  // "" empty, " " given without value, else the value
};

// The tail as the program was given it: argv[1..] joined by blanks, cut to 127.
std::string command_tail(int argc, const char* const* argv);

// Splits and sorts `tail` into the switch slots.
CommandLine parse_command_line(std::string_view tail);

// What is wrong with the values in the slots ("" when nothing is): V takes a whole
// number of minutes, B, E, L, S, C and F take Y or N (by their first letter), each also
// nothing; M and X take anything.
std::string wrong_switch(const CommandLine& line);

// The settings the slots give: V blanking delay, B sound, S pausing of the fatal-error
// display, C no Program Stop screen.
Settings settings_from(const CommandLine& line);

}  // namespace tagset
