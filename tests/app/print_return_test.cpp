// Return-address labels: the count window, copies per address, names matched as the
// key matches them, the city line, and Ctrl-Esc.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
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

  // Prints `count` labels of the address named `name` straight through PRNT_RET.
  void print(const std::string& name, int count) {
    EXPECT_EQ(run_in_program([&] {
                put(G.returns.name, name);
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
                put(G.returns.name, "Brown, Ann");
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

TEST_F(PrintReturn, EveryAddressWithTheNameInAnyCaseGetsTheFullCount) {
  print("Smith, Jane", 2);
  EXPECT_EQ(printer.text(), "\r\r" + smith + smith + smith_caps + smith_caps + kClosing + kFooter)
      << visible(printer.text());
}

TEST_F(PrintReturn, NameNoLongerOnFilePrintsOnlyTheFrame) {
  print("Jones, Tom", 3);
  EXPECT_EQ(printer.text(), std::string("\r\r") + kClosing + kFooter);
}

TEST_F(PrintReturn, CtrlEscAfterAnAddressSkipsTheRestAndTheClosingSection) {
  key(keys::kCtrlEsc);
  print("Smith, Jane", 2);
  EXPECT_EQ(printer.text(), "\r\r" + smith + smith + kFooter) << visible(printer.text());
}

}  // namespace
}  // namespace tagset::app::testing
