// Label stocks found in the installed template database, checked against what the
// template files themselves say; custom template files; the built-in stock.
#include "print/stock_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/label_templates.h"
#include "tests/temp_folder.h"

namespace tagset::print {
namespace {

using tagset::testing::template_geometry;
using tagset::testing::TemplateRect;

std::vector<std::string> installed() { return {tagset::testing::kInstalledTemplates}; }

class StockDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tagset::testing::have_label_templates()) GTEST_SKIP() << "glabels-data is not installed";
  }
};

TEST_F(StockDatabase, StocksHaveTheirTemplatesGeometryInFillOrder) {
  const struct {
    const char* asked;  // as a user might type it
    const char* brand;
    const char* part;   // the template that holds the geometry
    const char* name;
  } cases[] = {
      {"Avery 5160", "Avery", "5160", "Avery 5160"},
      {"avery  l7160 ", "Avery", "7160", "Avery L7160"},  // case, blanks, an equivalent part
      {"avery5160", "Avery", "5160", "Avery 5160"},       // blanks and punctuation do not matter
      {"Brother DK1201", "Brother", "DK-1201", "Brother DK-1201"},
      {"DYMO 99010", "Dymo", "99010", "Dymo 99010"},
      {"Brother DK-1201", "Brother", "DK-1201", "Brother DK-1201"},  // a markup area instead of a margin
  };
  for (const auto& c : cases) {
    const StockLookup found = find_stock(c.asked, installed());
    ASSERT_TRUE(found.stock) << c.asked << ": " << found.error;
    const auto want = template_geometry(c.brand, c.part);
    ASSERT_FALSE(want.labels.empty()) << c.part;
    const LabelStock& s = *found.stock;
    EXPECT_EQ(s.name, c.name);
    EXPECT_NEAR(s.page_width, want.page_w, 1e-6) << c.asked;
    EXPECT_NEAR(s.page_height, want.page_h, 1e-6) << c.asked;
    ASSERT_EQ(s.cells.size(), want.labels.size()) << c.asked;
    for (size_t i = 0; i < s.cells.size(); ++i) {
      EXPECT_NEAR(s.cells[i].label.x, want.labels[i].x, 1e-6) << c.asked << " cell " << i + 1;
      EXPECT_NEAR(s.cells[i].label.y, want.labels[i].y, 1e-6) << c.asked << " cell " << i + 1;
      // The text area: the template's markup, and never nearer the cut than 3.2 mm.
      const TemplateRect& l = want.labels[i];
      const TemplateRect& t = want.text[i];
      const double margin = 3.2 * 72 / 25.4;
      const double left = std::max(t.x, l.x + margin), top = std::max(t.y, l.y + margin);
      const double right = std::min(t.x + t.w, l.x + l.w - margin), bottom = std::min(t.y + t.h, l.y + l.h - margin);
      EXPECT_NEAR(s.cells[i].text.x, left, 1e-6) << c.asked << " cell " << i + 1;
      EXPECT_NEAR(s.cells[i].text.y, top, 1e-6) << c.asked << " cell " << i + 1;
      EXPECT_NEAR(s.cells[i].text.width, right - left, 1e-6) << c.asked << " cell " << i + 1;
      EXPECT_NEAR(s.cells[i].text.height, bottom - top, 1e-6) << c.asked << " cell " << i + 1;
    }
  }
  // The sheet map: Avery 5160 is 3 across and 10 down, cell 8 in row 3, column 2.
  const LabelStock s = *find_stock("Avery 5160", installed()).stock;
  EXPECT_EQ(s.map_columns, 3);
  EXPECT_EQ(s.map_rows, 10);
  EXPECT_EQ(s.cells[7].column, 1);
  EXPECT_EQ(s.cells[7].row, 2);
}

TEST_F(StockDatabase, UnknownAndNonRectangularStocksAreRefusedWithAReason) {
  const StockLookup unknown = find_stock("Avery 99999", installed());
  EXPECT_FALSE(unknown.stock);
  EXPECT_EQ(unknown.error, "Label stock \"Avery 99999\" is unknown (the name is brand and part, as \"Avery 5160\")");
  // A part without its brand, or a name cut short: the stocks it may mean (rectangular
  // ones only: 5824 is a CD label).
  EXPECT_EQ(find_stock("dk-1201", installed()).error,
            "Label stock \"dk-1201\" is unknown (the name is brand and part, as \"Avery 5160\"); perhaps "
            "\"Brother DK-1201\"");
  EXPECT_EQ(find_stock("Avery 582", installed()).error,
            "Label stock \"Avery 582\" is unknown (the name is brand and part, as \"Avery 5160\")");
  const StockLookup cd = find_stock("Avery 5824", installed());  // CD labels
  EXPECT_FALSE(cd.stock);
  EXPECT_EQ(cd.error, "Label stock \"Avery 5824\": the labels are not rectangular; only rectangular labels can be printed");
  const StockLookup none = find_stock("Avery 5160", {});
  EXPECT_FALSE(none.stock);
  EXPECT_EQ(none.error,
            "Label stock \"Avery 5160\" is unknown: the label stock database (package glabels-data) is not installed");
}

TEST_F(StockDatabase, AStockWhoseNameHoldsASlashIsFoundByItsName) {
  ASSERT_FALSE(template_geometry("Ascom", "A4/24/MKII").labels.empty());
  const StockLookup s = find_stock("ascom a4/24/mkii", installed());
  ASSERT_TRUE(s.stock) << s.error;
  EXPECT_EQ(s.stock->name, "Ascom A4/24/MKII");
  EXPECT_EQ(s.stock->labels_per_sheet(), 24);
}

// A template whose text would not all print where it belongs: past its label, past the
// page, on top of another label's.
TEST(Stock, TemplatesWhoseTextWouldNotPrintWhereItBelongsAreMendedOrRefused) {
  const tagset::testing::TempFolder folder("stock");
  ASSERT_TRUE(folder.made());
  const std::string dir = folder.path();
  const double mm = 72 / 25.4;
  const auto stock_of = [&dir](const std::string& label) {
    const std::string path = dir + "/edge.xml";
    std::ofstream(path) << R"(<Glabels-templates><Template brand="Acme" part="E1" size="Other" width="100mm" height="50mm">
      <Label-rectangle id="0" width="40mm" height="20mm">)" << label << R"(</Label-rectangle></Template></Glabels-templates>)";
    return find_stock(path, {});
  };
  // A markup area drawn larger than its label: the text area is the label, 3.2 mm inside
  // its edges.
  const StockLookup wide = stock_of(R"(<Markup-rect x1="-2mm" y1="1mm" w="50mm" h="30mm"/>
      <Layout nx="2" ny="1" x0="5mm" y0="5mm" dx="50mm" dy="0"/>)");
  ASSERT_TRUE(wide.stock) << wide.error;
  EXPECT_NEAR(wide.stock->cells[1].text.x, 58.2 * mm, 1e-9);
  EXPECT_NEAR(wide.stock->cells[1].text.y, 8.2 * mm, 1e-9);
  EXPECT_NEAR(wide.stock->cells[1].text.width, 33.6 * mm, 1e-9);
  EXPECT_NEAR(wide.stock->cells[1].text.height, 13.6 * mm, 1e-9);
  // A markup area nearer the edge than 3.2 mm reaches only to there.
  const StockLookup near = stock_of(R"(<Markup-rect x1="1mm" y1="5mm" w="30mm" h="10mm"/>
      <Layout nx="1" ny="1" x0="0" y0="0"/>)");
  ASSERT_TRUE(near.stock) << near.error;
  EXPECT_NEAR(near.stock->cells[0].text.x, 3.2 * mm, 1e-9);
  EXPECT_NEAR(near.stock->cells[0].text.y, 5 * mm, 1e-9);
  EXPECT_NEAR(near.stock->cells[0].text.width, 27.8 * mm, 1e-9);
  EXPECT_NEAR(near.stock->cells[0].text.height, 10 * mm, 1e-9);
  // Measured to the edge but rounded a little past it: taken.
  EXPECT_TRUE(stock_of(R"(<Layout nx="2" ny="2" x0="10.3mm" y0="5mm" dx="50mm" dy="25mm"/>)").stock);
  // A second row that would fall below the page: refused, by how far.
  EXPECT_EQ(stock_of(R"(<Layout nx="2" ny="2" x0="5mm" y0="5mm" dx="50mm" dy="40mm"/>)").error,
            "Label stock \"Acme E1\": the template puts labels 15.0 mm past the edge of the page, where they would not "
            "be printed");
  EXPECT_EQ(stock_of(R"(<Markup-rect x1="41mm" y1="0" w="5mm" h="5mm"/><Layout nx="1" ny="1" x0="0" y0="0"/>)").error,
            "Label stock \"Acme E1\": the template's markup area cannot be used");
  EXPECT_EQ(stock_of(R"(<Markup-rect x1="0" y1="0" w="3mm" h="20mm"/><Layout nx="1" ny="1" x0="0" y0="0"/>)").error,
            "Label stock \"Acme E1\": the labels are too small to hold text 3.2 mm inside their edges");
  // A layout listed twice is one set of labels, not two printed over each other.
  const std::string layout = R"(<Layout nx="2" ny="2" x0="5mm" y0="5mm" dx="50mm" dy="22mm"/>)";
  const StockLookup twice = stock_of(layout + layout);
  ASSERT_TRUE(twice.stock) << twice.error;
  EXPECT_EQ(twice.stock->labels_per_sheet(), 4);
  // Labels that overlap (20 mm tall, 19 mm apart): refused, by how much.
  EXPECT_EQ(stock_of(R"(<Layout nx="2" ny="2" x0="5mm" y0="5mm" dx="50mm" dy="19mm"/>)").error,
            "Label stock \"Acme E1\": the template's labels overlap by 1.0 mm, so that their text would print over "
            "each other");
  // Counts too large to multiply are not taken.
  EXPECT_EQ(stock_of(R"(<Layout nx="9223372036854775807" ny="2" x0="0" y0="0" dx="1mm" dy="1mm"/>)").error,
            "Label stock \"Acme E1\": the template's layout cannot be read");
  // Three labels in one place (no step given) are that one label.
  const StockLookup stacked = stock_of(R"(<Layout nx="3" ny="1" x0="5mm" y0="5mm" dx="0" dy="0"/>)");
  ASSERT_TRUE(stacked.stock) << stacked.error;
  EXPECT_EQ(stacked.stock->labels_per_sheet(), 1);
}

TEST(Stock, TheBuiltInContinuousStockNeedsNoDatabase) {
  for (const char* name : {"", "continuous 1 x 3-1/2", "Continuous  1 X 3-1/2"}) {
    const StockLookup s = find_stock(name, {});
    ASSERT_TRUE(s.stock) << name;
    EXPECT_EQ(s.stock->labels_per_sheet(), 1);
    EXPECT_DOUBLE_EQ(s.stock->page_width, 3.5 * 72);
    EXPECT_DOUBLE_EQ(s.stock->page_height, 72);
  }
}

TEST(Stock, ACustomTemplateFileIsReadWithItsLayoutsInOrder) {
  const tagset::testing::TempFolder folder("stock");
  ASSERT_TRUE(folder.made());
  const std::string dir = folder.path();
  const std::string path = dir + "/my-labels.xml";
  std::ofstream(path) << R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Acme" part="L2" size="Other" width="100mm" height="60mm" _description="Test">
    <Label-rectangle id="0" width="40mm" height="20mm" round="1mm">
      <Markup-margin size="2mm"/>
      <Layout nx="2" ny="1" x0="5mm" y0="5mm" dx="50mm" dy="0"/>
      <Layout nx="1" ny="1" x0="5mm" y0="30mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>)";
  const StockLookup s = find_stock(path, {});
  ASSERT_TRUE(s.stock) << s.error;
  EXPECT_EQ(s.stock->name, "Acme L2");
  ASSERT_EQ(s.stock->labels_per_sheet(), 3);
  const double mm = 72 / 25.4;
  EXPECT_NEAR(s.stock->cells[1].label.x, 55 * mm, 1e-9);  // the first layout's second label
  EXPECT_NEAR(s.stock->cells[2].label.y, 30 * mm, 1e-9);  // then the second layout
  EXPECT_NEAR(s.stock->cells[2].text.x, 8.2 * mm, 1e-9);  // the 2 mm markup margin widened to 3.2 mm
  EXPECT_NEAR(s.stock->cells[2].corner, 1 * mm, 1e-9);
  EXPECT_EQ(s.stock->map_columns, 2);
  EXPECT_EQ(s.stock->map_rows, 2);

  std::ofstream(dir + "/broken.xml") << "<Glabels-templates><Template";
  const StockLookup broken = find_stock(dir + "/broken.xml", {});
  EXPECT_FALSE(broken.stock);
  EXPECT_NE(broken.error.find("is not readable as a label template file"), std::string::npos) << broken.error;
  EXPECT_EQ(find_stock(dir + "/none.xml", {}).error, "Label stock file \"" + dir + "/none.xml\" cannot be opened");
}

}  // namespace
}  // namespace tagset::print
