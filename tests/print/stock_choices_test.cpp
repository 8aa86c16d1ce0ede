// The stocks PRINTER SETUP lists: the continuous labels first, then the database's
// usable stocks, each line telling page, labels a sheet and label size; the filter.
#include "print/stock_choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/label_templates.h"
#include "tests/temp_folder.h"

namespace tagset::print {
namespace {

// Keeps the order of the full list, so the expectations below test the order as well as the
// filter.
std::vector<std::string> names(const std::vector<StockChoice>& all, const std::string& typed) {
  std::vector<std::string> out;
  for (const StockChoice& c : all)
    if (stock_matches(c, typed)) out.push_back(c.stock.name);
  return out;
}

TEST(StockChoices, TheContinuousLabelsComeFirstThenEveryUsableStockFilteredAsTyped) {
  tagset::testing::TempFolder dir("stocks");
  ASSERT_TRUE(dir.made());
  // The templates below refer to these sizes by id. Each temporary stream closes at the end of its
  // statement, so both files are complete before stock_choices reads the folder.
  std::ofstream(dir.path() + "/paper-sizes.xml")
      << R"(<Glabels-paper-sizes><Paper-size id="US-Letter" name="US Letter" width="8.5in" height="11in"/>
            <Paper-size id="A4" name="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>)";
  // Four kinds of template: one with its own layout on a named paper, one that only points to an
  // equivalent, one with its own page size, and a round one.
  std::ofstream(dir.path() + "/t.xml") << R"(<Glabels-templates>
    <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
      <Label-rectangle id="0" width="189pt" height="72pt"><Markup-margin size="9pt"/>
        <Layout nx="3" ny="10" x0="11.25pt" y0="36pt" dx="200.25pt" dy="72pt"/></Label-rectangle></Template>
    <Template brand="Avery" part="L7160" size="A4" equiv="5160"/>
    <Template brand="Dymo" part="99012" size="Other" width="36mm" height="89mm">
      <Label-rectangle id="0" width="36mm" height="89mm"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
      </Label-rectangle></Template>
    <Template brand="Round" part="R1" size="US-Letter">
      <Label-round id="0" radius="1in"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-round></Template>
  </Glabels-templates>)";
  const std::vector<StockChoice> all = stock_choices({dir.path()});
  std::vector<std::string> listed;
  for (const StockChoice& c : all) listed.push_back(c.stock.name);
  // The round labels cannot be printed on: they are not offered.
  EXPECT_EQ(listed, (std::vector<std::string>{kContinuousStockName, "Avery 5160", "Avery L7160", "Dymo 99012"}));
  // The sheet holds 3 x 10 = 30 labels, and 189 x 72 pt is 66.675 x 25.4 mm, shown as 66.7 x 25.4.
  // Blanks fill the line to the 58 columns asked for.
  EXPECT_EQ(stock_line(all[1], 58), "Avery 5160           letter           30  66.7 x 25.4 mm  ");
  EXPECT_EQ(stock_line(all[2], 58), "Avery L7160          letter           30  66.7 x 25.4 mm  ");  // its equivalent's sheet
  // A page of size "Other" has no paper name, so its measurements stand in that column.
  EXPECT_EQ(stock_line(all[3], 58), "Dymo 99012           36 x 89 mm        1  36 x 89 mm      ");
  EXPECT_EQ(stock_line(all[0], 58), "continuous 1 x 3-1/2 3.5 x 1 in        1  3.5 x 1 in      ");

  // Avery L7160 is not found here although its template names 5160 as its equivalent: the filter
  // does not look at equivalents.
  EXPECT_EQ(names(all, "5160"), (std::vector<std::string>{"Avery 5160"}));
  EXPECT_EQ(names(all, "avery"), (std::vector<std::string>{"Avery 5160", "Avery L7160"}));
  EXPECT_EQ(names(all, "dymo 99"), (std::vector<std::string>{"Dymo 99012"}));
  // Neither letter case nor a hyphen in place of the blank prevents a match.
  EXPECT_EQ(names(all, "AVERY-L7160"), (std::vector<std::string>{"Avery L7160"}));
  // With nothing typed, the whole list stays.
  EXPECT_EQ(names(all, "").size(), all.size());
  EXPECT_TRUE(names(all, "brother").empty());
}

TEST(StockChoices, TheInstalledDatabaseOffersItsCommonStocks) {
  if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
  const std::vector<StockChoice> all = stock_choices({tagset::testing::kInstalledTemplates});
  // Stops the test on a short list, since front() on an empty vector is undefined.
  ASSERT_GT(all.size(), 100u);
  EXPECT_EQ(all.front().stock.name, kContinuousStockName);
  // Only presence is checked, as the position of these stocks depends on the installed database.
  for (const char* name : {"Avery 5160", "Avery L7160", "Dymo 99010"})
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [name](const StockChoice& c) { return c.stock.name == name; })) << name;
}

}  // namespace
}  // namespace tagset::print
