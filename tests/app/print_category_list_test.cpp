// The category list: number order, dated headers, 52 lines a page, the padded
// footer, and Ctrl-Esc.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintCategoryList : public PrintFixture {
 protected:
  void add_categories(int n) {
    seed([n] {
      for (int i = n; i >= 1; --i) add_category(i, "Group " + std::to_string(i));  // stored backwards
    });
  }
  void print() {
    EXPECT_EQ(run_in_program([] { invoke_procedure(G.proc.PRNT_CAT); }), 0);
  }

  // The fixture's clock stands at 22 December 2026.
  static std::string header() {
    return std::string(30, ' ') + "Current Category List         Date: 12/22/26\n\n\r" + std::string(6, ' ') +
           "Category No  Category\r\n\n\r";
  }
  static std::string detail(int n) {
    const std::string number = (n < 10 ? " " : "") + std::to_string(n);
    return std::string(10, ' ') + number + std::string(7, ' ') + padded_to("Group " + std::to_string(n), 20) + "\r\n\r";
  }
  static std::string footer(int filler, const std::string& page) {
    return "\r" + std::string(static_cast<size_t>(filler), '\n') + "\n\r" + std::string(36, ' ') + "PAGE " + page +
           "\r\n\r\f\r";
  }
};

TEST_F(PrintCategoryList, FiftyThreeCategoriesTakeTwoPagesInNumberOrder) {
  add_categories(53);
  print();
  std::string expected = "\r" + header();
  for (int i = 1; i <= 52; ++i) expected += detail(i);
  expected += footer(0, "  1") + header() + detail(53) + "\r" + footer(51, "  2");
  EXPECT_EQ(printer.text(), expected) << visible(printer.text());
}

TEST_F(PrintCategoryList, EmptyFilePrintsOneFullLengthPage) {
  print();
  EXPECT_EQ(printer.text(), "\r" + header() + "\r" + footer(52, "  1")) << visible(printer.text());
}

TEST_F(PrintCategoryList, CtrlEscEndsWithTheFooterOfTheCurrentPagePadded) {
  add_categories(5);
  // The key arrives while the second detail is written (the wait starts at the first check).
  term.push_idle(5);
  key(keys::kCtrlEsc);
  print();
  EXPECT_EQ(printer.text(), "\r" + header() + detail(1) + detail(2) + footer(50, "  1")) << visible(printer.text());
}

}  // namespace
}  // namespace tagset::app::testing
