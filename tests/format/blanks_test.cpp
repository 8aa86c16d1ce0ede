#include "format/blanks.h"

#include <gtest/gtest.h>

namespace tagset {
namespace {

TEST(Blanks, TrimmedAtEitherEndOrBoth) {
  struct {
    const char* text;
    const char* both;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"", "", "", ""},
      {"    ", "", "", ""},
      {"ab", "ab", "ab", "ab"},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\ta\r ", "\ta\r", "\ta\r ", "\ta\r"},  // only spaces are blanks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_blanks(c.text), c.both);
    EXPECT_EQ(trim_leading_blanks(c.text), c.leading);
    EXPECT_EQ(trim_trailing_blanks(c.text), c.trailing);
  }
}

TEST(Blanks, WhiteSpaceIsBlanksTabsAndCarriageReturns) {
  EXPECT_EQ(trim_white_space(""), "");
  EXPECT_EQ(trim_white_space(" \t\r "), "");
  EXPECT_EQ(trim_white_space("\t TYPE=HOME \t\r"), "TYPE=HOME");
  EXPECT_EQ(trim_white_space(" a\tb\rc "), "a\tb\rc");  // inside, kept
}

}  // namespace
}  // namespace tagset
