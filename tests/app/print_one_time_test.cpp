// One-time labels: the five-line form, its prompt, the count window and the bytes
// printed.
#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintOneTime : public PrintFixture {
 protected:
  void type_lines() {
    for (const std::string& l : lines) {
      type(l);
      key(keys::kEnter);
    }
  }
  int run_one_time() {
    return run_in_program([] { invoke_procedure(G.proc.ONE_TIME); });
  }
  std::string printed(int labels) const {
    std::string out = "\r\r";
    for (int i = 0; i < labels; ++i) out += one_time_label(lines);
    return out + "\r\r\r";
  }

  const std::array<std::string, 5> lines = {"Jane Doe", "12 Oak Lane", "Springfield, IL 62701", "", "USA"};
};

TEST_F(PrintOneTime, LinesPromptCountAndAlignPrintThatManyLabels) {
  type_lines();
  key(keys::kEnter);  // Press (ENTER) To Proceed
  type("3");          // digits enter from the right: 3, not 300
  key(keys::kEnter);
  key(keys::kEnter);  // Align Printer And Press (ENTER)
  EXPECT_EQ(run_one_time(), 0);
  EXPECT_EQ(printer.text(), printed(3)) << visible(printer.text());
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintOneTime, LetterAtThePromptBeepsAndEscGoesBackToLineFive) {
  type_lines();
  type("x");          // beeps, the prompt stays
  key(keys::kEsc);    // back to line 5
  key(keys::kEnter);  // line 5 again, then the prompt
  key(keys::kEnter);
  type("1");
  key(keys::kEnter);
  key(keys::kEnter);
  EXPECT_EQ(run_one_time(), 0);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(printer.text(), printed(1)) << visible(printer.text());
}

TEST_F(PrintOneTime, AlignPromptRefusesLettersAndEscReturnsToTheCount) {
  type_lines();
  key(keys::kEnter);
  type("2");
  key(keys::kEnter);
  type("q");        // beeps, the prompt stays
  key(keys::kEsc);  // back to the count, which keeps its 2
  key(keys::kEnter);
  key(keys::kEnter);
  EXPECT_EQ(run_one_time(), 0);
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(printer.text(), printed(2)) << visible(printer.text());
}

// Ctrl-Enter completes the form and each window after it: the prompts take the
// keyless completion as Enter.
TEST_F(PrintOneTime, CtrlEnterRunsThroughTheFormAndThePrompts) {
  type_lines();
  key(keys::kCtrlEnter);  // on the Proceed prompt
  type("2");
  key(keys::kCtrlEnter);  // on the count: the align prompt is completed too
  EXPECT_EQ(run_one_time(), 0);
  EXPECT_EQ(term.bells(), 0);
  EXPECT_EQ(printer.text(), printed(2)) << visible(printer.text());
  EXPECT_EQ(term.script_left(), 0u);
}

TEST_F(PrintOneTime, CtrlEscLeavesTheFormWithoutPrinting) {
  type("Jane Doe");
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_one_time(), 0);
  EXPECT_TRUE(printer.bytes().empty());
  EXPECT_EQ(term.script_left(), 0u);
}

}  // namespace
}  // namespace tagset::app::testing
