// A PRINTER.OUT as the program leaves it, every print appended: the label jobs are
// taken out of it whole, and the category list and the order form left out, for
// tagprint to lay the labels out afterwards.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "print/label_jobs.h"
#include "print/printed_page.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintMixedFile : public PrintFixture {
 protected:
  // The bytes of one print, run on its own.
  std::string printed(const std::function<void()>& body) {
    printer.clear();
    EXPECT_EQ(run_in_program(body), 0);
    return printer.text();
  }
};

TEST_F(PrintMixedFile, TheLabelJobsComeOutOfTheFileAndTheListsAndFormsStayBehind) {
  for (const int categories : {2, 8, 50, 53}) {  // the list's closing section lands on every line of a label
    SCOPED_TRACE(categories);
    remove_files();
    seed([categories] {
      for (int i = 1; i <= categories; ++i) add_category(i, "Group " + std::to_string(i));
      add_person({.name = "Smith, John", .address = "1 Main St", .address1 = "Apt 2", .city = "Springfield",
                  .state = "IL", .zip = "62701", .cats = {1}});
      add_person({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010",
                  .cats = {1}});
      add_return({.name = "Home", .address = "1 Road", .city = "Town", .state = "ST", .zip = "12345"});
    });
    const std::string mailing = printed([] {
      put(G.category, 1);
      invoke_procedure(G.proc.PRNT_LABELS);
    });
    const std::string list = printed([] { invoke_procedure(G.proc.PRNT_CAT); });
    key(keys::kEnter);  // Printer Ready?
    const std::string form = printed([] { invoke_procedure(G.proc.PRNT_RGSTR); });
    const std::string returns = printed([] {
      put(G.returns.name, "Home");
      put(G.label_count, 2);
      invoke_procedure(G.proc.PRNT_RET);
    });
    const std::string one_time = printed([] {
      put(G.one_time[0], "Jane Doe");
      put(G.label_count, 1);
      invoke_procedure(G.proc.PRNT_1TIM);
    });
    ASSERT_NE(list.find('\f'), std::string::npos);
    std::string file = mailing + list + returns + form + one_time + list + mailing;
    EXPECT_EQ(print::leave_out_documents(&file), 2 * (categories > 52 ? 2 : 1) + 1);
    const auto got = print::label_bands(file);
    const auto want = print::label_bands(mailing + returns + one_time + mailing);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rows, want[i].rows) << "label " << i + 1;
  }
}

}  // namespace
}  // namespace tagset::app::testing
