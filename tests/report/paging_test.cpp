// Page arithmetic: headers, footers, filler and the line and page variables.
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

using report::close_report;
using report::open_report;
using report::print_section;

TEST_F(ReportTest, DetailOfNeverOpenedReportPrintsFirstHeaderFirst) {
  List l = make_list(10);
  print_items(l, 1, 1);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + item(1));
  EXPECT_EQ(get_long(l.page), 1);
  EXPECT_EQ(get_long(l.line), 3);  // the header's line count + 1, then the detail's line
  EXPECT_EQ(error_code(), 0);
}

TEST_F(ReportTest, WithoutPageLengthPagesNeverBreak) {
  List l = make_list(0);
  open_report(l.report);
  print_items(l, 1, 99);
  close_report(l.report);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + items(1, 99) + "\r" + footer(1));
  EXPECT_EQ(get_long(l.page), 1);
}

TEST_F(ReportTest, WithoutFooterOnlyTheHeaderRepeats) {
  List l = make_list(3, true, false);
  print_items(l, 1, 7);
  close_report(l.report);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + items(1, 3) + "TITLE\r\n" + items(4, 6) + "TITLE\r\n" + item(7));
  EXPECT_EQ(get_long(l.page), 3);
}

TEST_F(ReportTest, PageVariableGrowsAtEachBreakWithoutHeader) {
  List l = make_list(2, false, false);
  print_items(l, 1, 5);
  EXPECT_EQ(printer.text(), items(1, 5));
  EXPECT_EQ(get_long(l.page), 3);
  EXPECT_EQ(get_long(l.line), 2);
}

TEST_F(ReportTest, FiftyThirdDetailBreaksThePageWithoutFiller) {
  List l = make_list(52);
  open_report(l.report);
  print_items(l, 1, 53);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + items(1, 52) + "\r" + footer(1) + "TITLE\r\n" + item(53));
  EXPECT_EQ(get_long(l.page), 2);
  EXPECT_EQ(get_long(l.line), 3);

  // Closing pads the last page: one carriage return, a line feed per unused body line.
  printer.clear();
  close_report(l.report);
  EXPECT_EQ(printer.text(), "\r" + std::string(51, '\n') + footer(2));
  EXPECT_EQ(get_long(l.line), 3 + 51 + 1);
}

TEST_F(ReportTest, HeaderAndFooterPrintedAsSections) {
  List l = make_list(3);
  open_report(l.report);
  print_items(l, 1, 1);
  print_section(l.footer);  // pads the page: its lines now exceed the page length
  print_items(l, 2, 2);     // so the break prints no second footer, only the header
  print_section(l.header);  // a forced header: a new page
  print_items(l, 3, 3);
  EXPECT_EQ(printer.text(),
            "TITLE\r\n" + item(1) + "\r\n\n" + footer(1) + "TITLE\r\n" + item(2) + "TITLE\r\n" + item(3));
  EXPECT_EQ(get_long(l.page), 3);
}

TEST_F(ReportTest, ReopeningStartsAgainAtPageOne) {
  List l = make_list(1);
  print_items(l, 1, 3);
  EXPECT_EQ(get_long(l.page), 3);
  printer.clear();
  close_report(l.report);
  open_report(l.report);
  open_report(l.report);  // already open: nothing more
  EXPECT_EQ(get_long(l.page), 1);
  EXPECT_EQ(printer.text(), "\r" + footer(3) + "TITLE\r\n");
}

TEST_F(ReportTest, StarDeviceSuppressesTheClosingFooter) {
  Operand device = b.string_var(12, "OUT.TXT");
  List l = make_list(5, true, true, device);
  print_items(l, 1, 2);
  put(device, "*");
  close_report(l.report);
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + items(1, 2));
  EXPECT_EQ(files.open_handles(), 0);
  EXPECT_EQ(printer.text(), "");
}

TEST_F(ReportTest, StandaloneSectionAlwaysGoesToThePrinter) {
  Operand device = b.string_var(12, "OUT.TXT");
  List l = make_list(5, true, true, device);
  Operand text = b.string_var(4, "ABCDEFG");
  Operand label = rb.section(kOmitted, "[    ]\r\n").string_field(1, text, 4);
  open_report(l.report);
  print_section(label);
  put(text, "XY");
  print_section(label);
  print_items(l, 1, 1);
  EXPECT_EQ(printer.text(), "[ABCD]\r\n[XY  ]\r\n");
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(1));
}

}  // namespace
}  // namespace tagset::testing
