// The paged category list, declared as the application declares it: a dated page
// header, one-line details through a 2-digit picture, a numbered footer that ejects.
#include "format/dates.h"
#include "format/picture_builder.h"
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

class CategoryList : public ReportTest {
 protected:
  CategoryList() {
    const Operand date_pic = b.picture(app_date_picture());
    const Operand two = b.picture(app_numeric_picture(2));
    const Operand three = b.picture(app_numeric_picture(3));
    line = b.short_var();
    page = b.short_var();
    today = b.long_var(date_from_parts(1, 15, 90));
    number = b.short_var();
    name = b.string_var(20);
    list = rb.report({.line = line, .page = page, .page_length = 52});
    const Operand header =
        rb.section(list, std::string(30, ' ') + "Current Category List         Date: " + std::string(8, ' ') +
                             "\n\n\r" + std::string(6, ' ') + "Category No  Category\r\n\n\r")
            .string_var(30, 35)
            .picture_field(66, today, date_pic)
            .string_var(83, 21);
    detail =
        rb.section(list, std::string(39, ' ') + "\r\n\r").picture_field(10, number, two).string_field(19, name, 20);
    const Operand footer =
        rb.section(list, "\n\r" + std::string(36, ' ') + "PAGE    \r\n\r\f\r").picture_field(43, page, three);
    rb.set_header(list, header);
    rb.set_footer(list, footer);
  }

  void print_category(int n, std::string_view text) {
    put(number, n);
    put(name, text);
    report::print_section(detail);
  }
  static std::string header_bytes() {
    return std::string(30, ' ') +
           "Current Category List         Date:  1/15/90\n\n\r      Category No  Category\r\n\n\r";
  }
  static std::string footer_bytes(int filler, std::string_view page) {
    return "\r" + std::string(static_cast<size_t>(filler), '\n') + "\n\r" + std::string(36, ' ') + "PAGE " +
           std::string(page) + "\r\n\r\f\r";
  }
  static std::string detail_bytes(std::string_view number, std::string_view name) {
    return std::string(10, ' ') + std::string(number) + std::string(7, ' ') + padded(name, 20) + "\r\n\r";
  }

  Operand line, page, today, number, name, list, detail;
};

TEST_F(CategoryList, HeaderAndFooterSectionsMatchTheirLayout) {
  EXPECT_EQ(header_bytes().size(), 108u);
  EXPECT_EQ(footer_bytes(0, "  1").size(), 1u + 51u);
  EXPECT_EQ(detail_bytes(" 7", "x").size(), 42u);
}

TEST_F(CategoryList, EmptyListIsOnePagePaddedToFullLength) {
  report::open_report(list);
  report::close_report(list);
  EXPECT_EQ(printer.text(), header_bytes() + footer_bytes(52, "  1"));
}

TEST_F(CategoryList, FiftyTwoCategoriesFillAPageTheNextStartsPageTwo) {
  report::open_report(list);
  std::string expected = header_bytes();
  for (int i = 1; i <= 53; ++i) {
    print_category(i, "CAT " + std::to_string(i));
    if (i == 53) expected += footer_bytes(0, "  1") + header_bytes();
    expected += detail_bytes((i < 10 ? " " : "") + std::to_string(i), "CAT " + std::to_string(i));
  }
  report::close_report(list);
  expected += footer_bytes(51, "  2");
  EXPECT_EQ(printer.text(), expected);
  EXPECT_EQ(get_long(page), 2);
}

}  // namespace
}  // namespace tagset::testing
