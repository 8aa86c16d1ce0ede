#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace tagset::platform::keys {
namespace {

TEST(KeyCodes, FamiliesHaveTheirFixedValues) {
  struct Case {
    uint16_t code, expected;
    const char* name;
  };
  const Case cases[] = {
      {kEsc, 256, "Esc"},          {kDel, 272, "Del"},
      {kCtrlEsc, 279, "Ctrl-Esc"}, {kCtrlEnter, 280, "Ctrl-Enter"},
      {kCtrlSpace, 290, "Ctrl-Space"},
      {kF1, 2049, "F1"},           {kF12, 2060, "F12"},
      {shift_f_key(1), 3585, "Shift-F1"}, {ctrl_f_key(12), 2572, "Ctrl-F12"},
      {alt_f_key(1), 3073, "Alt-F1"},
      {kCtrlA, 577, "Ctrl-A"},     {ctrl_key('z'), 602, "Ctrl-Z"},
      {kCtrl2, 562, "Ctrl-2"},     {kCtrl6, 566, "Ctrl-6"},
      {kCtrlMinus, 557, "Ctrl--"}, {kCtrlLeftBracket, 603, "Ctrl-["},
      {kCtrlBackslash, 604, "Ctrl-\\"}, {kCtrlRightBracket, 605, "Ctrl-]"},
      {alt_key('a'), 1089, "Alt-A"}, {kAltZ, 1114, "Alt-Z"},
      {kAlt0, 1072, "Alt-0"},      {kAlt9, 1081, "Alt-9"},
      {kAltMinus, 1069, "Alt--"},  {kAltEquals, 1085, "Alt-="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, c.expected) << c.name;
    EXPECT_EQ(key_name(c.code), c.name);
    EXPECT_TRUE(is_known_key(c.code)) << c.name;
  }
}

TEST(KeyCodes, CodesOutsideTheFamiliesAreUnknown) {
  for (uint16_t code : {0, 31, 291, 511, 512 + '1', 1024 + '[', 2048, 2061, 0x0B01, 0xFFFF}) {
    EXPECT_FALSE(is_known_key(code)) << code;
  }
  EXPECT_EQ(ctrl_key('1'), 0);
  EXPECT_EQ(alt_key('['), 0);
  EXPECT_EQ(key_name(0x0B01), "code 2817");
  EXPECT_EQ(key_name('a'), "'a'");
}

}  // namespace
}  // namespace tagset::platform::keys
