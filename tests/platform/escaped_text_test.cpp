// Text from files in messages: control characters and broken UTF-8 are written out,
// letters of every script are left alone.
#include "platform/escaped_text.h"

#include <gtest/gtest.h>

namespace tagset::platform {
namespace {

TEST(EscapedText, ControlsAndBrokenBytesAreWrittenOutAndLettersStay) {
  const std::pair<std::string, std::string> cases[] = {
      {"Smith, John", "Smith, John"},
      {"M\xC3\xBCller \xD0\x96\xD0\xB0\xCE\xA3 \xE2\x80\x99", "M\xC3\xBCller \xD0\x96\xD0\xB0\xCE\xA3 \xE2\x80\x99"},
      {"X\x1b]0;TITLE\x07\x1b[31mred", "X\\x1b]0;TITLE\\x07\\x1b[31mred"},
      {"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
      {"\xC2\x9B" "2J", "\\u009b2J"},                 // C1 CSI
      {"abc\xE2\x80\xAE" "fdp.exe", "abc\\u202efdp.exe"},  // right-to-left override
      {"K\xF6ln", "K\\xf6ln"},                        // Latin-1, not UTF-8
      {"\xE2\x80", "\\xe2\\x80"},                     // cut short at the end
      {"\xC0\xAF", "\\xc0\\xaf"},                     // overlong
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},       // outside the BMP
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(escaped(in), out) << in;
}

}  // namespace
}  // namespace tagset::platform
