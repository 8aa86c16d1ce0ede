// The report bytes read as a printer prints them: where each character lands, where
// pages and labels begin.
#include "print/printed_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagset::print {
namespace {

std::vector<std::string> rows_of(const PrintedForm& f) { return f.rows; }

TEST(PrintedPage, CharactersLandWhereCarriageReturnsAndLineFeedsPutTheHead) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"line feed keeps the column", "ab\ncd", {"ab", "  cd"}},
      {"carriage return goes to column 1", "ab\r\ncd", {"ab", "cd"}},
      {"a later character strikes over, a blank erases nothing", "abc\r X \rY", {"YXc"}},
      {"blank rows stay as empty rows", "a\n\n\rb", {"a", "", "b"}},
      {"other control bytes take no place", std::string("a\x1b\x07\x00" "b\x7f" "c", 7), {"abc"}},
      {"code page 437 bytes", "\xc9\xcd\xbb \x81", {"\xc9\xcd\xbb \x81"}},
  };
  for (const Case& c : cases) {
    const auto pages = document_pages(c.bytes);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(rows_of(pages[0]), c.rows) << c.what;
  }
}

TEST(PrintedPage, DocumentPagesEndAtFormFeedsAndTheEmptyLastPageIsDropped) {
  // As the category list's footer ends a page: CR LF CR FF CR.
  auto pages = document_pages("one\r\n\r\f\rtwo\r\n\r\f\r");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rows, (std::vector<std::string>{"one"}));
  EXPECT_EQ(pages[1].rows, (std::vector<std::string>{"two"}));
  // A form fed with nothing on it is still a sheet; a job that prints nothing has no page.
  EXPECT_EQ(document_pages("a\f\fb").size(), 3u);
  EXPECT_TRUE(document_pages("\r\r\r").empty());
}

TEST(PrintedPage, LabelBandsAreSixLinesAndBlankLabelsKeepTheirPlace) {
  // Two labels as the mailing-label section prints them, then the closing carriage returns:
  // the second label has a blank first line.
  const std::string label1 = "Ann\n\rStreet\n\rTown\n\rZip\r\n\n\n\r";
  const std::string label2 = "\n\rBob\n\rRoad\n\rCity\r\n\n\n\r";
  const std::string blank = "\n\r\n\r\n\r\r\n\n\n\r";
  const auto bands = label_bands("\r" + label1 + blank + label2 + "\r\r\r");
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].rows, (std::vector<std::string>{"Ann", "Street", "Town", "Zip"}));
  EXPECT_TRUE(bands[1].blank());
  EXPECT_EQ(bands[2].rows, (std::vector<std::string>{"", "Bob", "Road", "City"}));
  // A form feed goes to the next label; text that never reaches a line feed still counts.
  const auto fed = label_bands("a\fb");
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_EQ(fed[1].rows, (std::vector<std::string>{" b"}));
}

TEST(PrintedPage, ALabelJobReadBandByBandAgreesWithItsBands) {
  // A long job is read a band at a time, never held whole.
  const std::vector<std::string> jobs = {
      "\rAnn\n\rStreet\n\rTown\n\rZip\r\n\n\n\r\n\r\n\r\n\r\r\n\n\n\r\n\rBob\r\n\n\n\n\n\r\r\r",
      "a\fb",
      "abc\r X \rY",               // struck over: the row is as long as its longest print
      "ab    \r\n\n\n\n\n\n\n",  // blanks reach no further; a label passed, one reached
      "\f\f   \r",                // two blank labels passed; blanks print nothing
      "",
  };
  for (const std::string& job : jobs) {
    const std::vector<PrintedForm> bands = label_bands(job);
    std::vector<std::vector<std::string>> one_by_one;
    for_each_label_band(job, [&one_by_one](PrintedForm&& f) { one_by_one.push_back(f.rows); });
    ASSERT_EQ(one_by_one.size(), bands.size()) << job;
    for (size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(one_by_one[i], bands[i].rows) << job << " band " << i;
  }
}

}  // namespace
}  // namespace tagset::print
