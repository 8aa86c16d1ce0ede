// The label font's facts as the process that loads the font sends them back: the same
// measures, to the last bit, as loading it here gives, and the same reason when the
// font is not installed.
#include "print/font_facts.h"

#include <gtest/gtest.h>

namespace tagset::print {
namespace {

TEST(FontFacts, AreTheFontsOwnMeasuresOrTheReasonItIsMissing) {
  for (const std::string name : {"", "mono", "No Such Family Anywhere"}) {
    SCOPED_TRACE(name);
    const FontFacts facts = label_font_facts(name);
    std::string why;
    const Font& font = label_font(name, &why);
    ASSERT_EQ(facts.metrics.has_value(), font.face != nullptr) << facts.error;
    if (!facts.metrics) {
      EXPECT_EQ(facts.error, why);
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(facts.metrics->ascent, font.metrics.ascent);
    EXPECT_EQ(facts.metrics->descent, font.metrics.descent);
    EXPECT_EQ(facts.metrics->height, font.metrics.height);
    EXPECT_EQ(facts.metrics->monospaced, font.metrics.monospaced);
    EXPECT_EQ(facts.metrics->widths, font.metrics.widths);
  }
}

}  // namespace
}  // namespace tagset::print
