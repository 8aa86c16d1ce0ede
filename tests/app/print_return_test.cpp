// Return-address labels: the count window, copies of the one address marked, the city
// line, and Ctrl-Esc; and from the list, which shows two addresses of one name apart.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "tests/app/browse_fixture.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintReturn : public PrintFixture {
 protected:
  void SetUp() override {
    seed([] {
      add_return({.name = "Smith, Jane", .address = "1 Main St", .city = "Springfield", .state = "IL", .zip = "62701"});
      add_return({.name = "Brown, Ann", .address = "4 Elm St", .city = "Ames", .state = "IA", .zip = "50010"});
      add_return({.name = "SMITH, JANE",
                  .address = "PO Box 9",
                  .address1 = "Suite 4",
                  .city = "Charlottesville Heights",
                  .state = "VA",
                  .zip = "22901-1234"});
      add_return({.name = "Smithers, Bob", .address = "2 Side St", .city = "Troy", .state = "NY", .zip = "12180"});
    });
  }

  // Prints `count` labels of the marked address straight through PRNT_RET.
  void print(const std::string& name, int count, int nth = 1) {
    EXPECT_EQ(run_in_program([&] {
                mark_return(name, nth);
                put(G.label_count, count);
                invoke_procedure(G.proc.PRNT_RET);
              }),
              0);
  }

  static std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }

  const std::string brown = return_label("Brown, Ann", "4 Elm St", "Ames, IA 50010", "");
  const std::string smith = return_label("Smith, Jane", "1 Main St", "Springfield, IL 62701", "");
  // The city gives way so that the state and the whole ZIP fit the 30 columns.
  const std::string smith_caps = return_label("SMITH, JANE", "PO Box 9", "Suite 4", "Charlottesville, VA 22901-1234");
  static constexpr const char* kClosing = "  \r\r";
  static constexpr const char* kFooter = "\r\r";
};

TEST_F(PrintReturn, TypedCountGivesExactlyThatManyLabels) {
  struct Case {
    const char* typed;
    int labels;
  };
  for (const Case& c : {Case{"0", 1}, Case{"1", 1}, Case{"300", 300}, Case{"7", 7}}) {
    SCOPED_TRACE(c.typed);
    printer.clear();
    type(c.typed);
    key(keys::kEnter);
    EXPECT_EQ(run_in_program([] {
                mark_return("Brown, Ann");
                invoke_procedure(G.proc.SEL_NO);
              }),
              0);
    EXPECT_EQ(printer.text(), "\r\r" + repeated(brown, c.labels) + kClosing + kFooter);
    EXPECT_EQ(term.script_left(), 0u);
  }
}

TEST_F(PrintReturn, EscAtTheUnchangedCountLeavesWithoutPrinting) {
  key(keys::kEsc);
  int action = -1;
  EXPECT_EQ(run_in_program([&] {
              put(G.action, 2);
              put(G.returns.name, "Brown, Ann");
              invoke_procedure(G.proc.SEL_NO);
              action = get_long(G.action);
            }),
            0);
  EXPECT_TRUE(printer.bytes().empty()) << visible(printer.text());
  EXPECT_EQ(action, 2);
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintReturn, OnlyTheMarkedOfTwoAddressesWithOneNamePrints) {
  print("Smith, Jane", 2, 2);
  EXPECT_EQ(printer.text(), "\r\r" + smith_caps + smith_caps + kClosing + kFooter) << visible(printer.text());
  printer.clear();
  print("Smith, Jane", 1, 1);
  EXPECT_EQ(printer.text(), "\r\r" + smith + kClosing + kFooter) << visible(printer.text());
}

TEST_F(PrintReturn, AnAddressGoneSinceItWasMarkedPrintsOnlyTheFrame) {
  // Each runs with the address marked and its record in the buffer.
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
  } cases[] = {
      {"deleted by another station", [] { files::DELETE(G.returns.file); }},
      {"its place taken by another address",
       [] {
         files::DELETE(G.returns.file);
         add_return({.name = "Jones, Tom", .address = "8 Bay Rd", .city = "Erie", .state = "PA", .zip = "16501"});
         put(G.returns.name, "Gone, Al");
       }},
      {"nothing marked: the list's buffer is blank", [] { clear(G.returns.record); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    printer.clear();
    EXPECT_EQ(run_in_program([&] {
                add_return({.name = "Gone, Al", .address = "1 Lost Ln", .city = "Troy", .state = "NY", .zip = "12180"});
                mark_return("Gone, Al");
                c.meanwhile();
                put(G.label_count, 3);
                invoke_procedure(G.proc.PRNT_RET);
              }),
              0);
    EXPECT_EQ(printer.text(), std::string("\r\r") + kClosing + kFooter) << visible(printer.text());
  }
}

TEST_F(PrintReturn, CtrlEscWhileTheCopiesPrintSkipsOnlyTheClosingSection) {
  key(keys::kCtrlEsc);
  print("Smith, Jane", 2);
  EXPECT_EQ(printer.text(), "\r\r" + smith + smith + kFooter) << visible(printer.text());
}

// From the list: two addresses of one name show their streets beside it; F10 on the
// second prints that one alone.
class ReturnListPrint : public BrowseHelpers<PrintFixture> {};

TEST_F(ReturnListPrint, F10PrintsTheAddressUnderTheBarWhoseStreetShowsBesideTheName) {
  seed([] {
    add_return({.name = "Doe, Jane", .address = "12 Oak St", .city = "Ames", .state = "IA", .zip = "50010"});
    add_return({.name = "Doe, Jane",
                .address = "400 Main St, Suite 200, Fl. 3",
                .city = "Ames",
                .state = "IA",
                .zip = "50011"});
  });
  open_returns();
  key(keys::kDown);
  ListShot& list = shot(kReturnList);
  key(keys::kF10);
  type("1");
  key(keys::kEnter);
  term.push_idle(1000);  // the job is out before the keys that leave
  leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  ASSERT_TRUE(list.open);
  const std::string name = padded_to("Doe, Jane", 31);
  EXPECT_EQ(filled(list), (std::vector<std::string>{name + "12 Oak St", name + "400 Main St, Suite 200, F"}));
  EXPECT_EQ(list.bar, 2);
  EXPECT_EQ(printer.text(), "\r\r" +
                                return_label("Doe, Jane", "400 Main St, Suite 200, Fl. 3", "Ames, IA 50011", "") +
                                "  \r\r\r\r")
      << visible(printer.text());
}

}  // namespace
}  // namespace tagset::app::testing
