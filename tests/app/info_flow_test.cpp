// The information screen over the main menu, the printer-ready prompt and the
// printed order form.
#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/texts.h"
#include "app_fixture.h"
#include "core/runtime.h"

namespace tagset::app::testing {
namespace {

// Everything the order form sends: the start report's carriage return, the form as
// page header, two one-carriage-return sections, then the closing carriage return and
// the footer that ejects the page.
std::string order_form_bytes() { return "\r" + texts::order_form_image() + "\r\r" + "\r" + "\r\n\r\f\r"; }

class InfoFlow : public AppFixture {
 protected:
  void open_information() {
    start_program();
    keys_({keys::kEnd, keys::kShiftTab, keys::kShiftTab, keys::kEnter});  // PROGRAM INFORMATION, two items before QUIT
  }
  void expect_information() {
    expect_text(5, 26, "Version 1.0   November 5, 1990");
    expect_text(22, 30, " RETURN TO MAIN MENU ");
  }
  void expect_main_menu() { expect_text(10, 32, "TAGSET MAIN MENU"); }
};

TEST_F(InfoFlow, TheInformationScreenGoesBackToTheMainMenuUnderItByItemOneEscOrCtrlEsc) {
  open_information();
  expect_information();
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(t.attr(22, 30), 0x70) << "the bar on item 1"; });
  key(keys::kEnter);
  expect_main_menu();
  keys_({keys::kEnd, keys::kShiftTab, keys::kShiftTab, keys::kEnter});
  expect_information();
  key(keys::kEsc);
  expect_main_menu();
  keys_({keys::kEnd, keys::kShiftTab, keys::kShiftTab, keys::kEnter});
  expect_information();
  key(keys::kCtrlEsc);  // leaves the information screen, not the menu under it
  expect_main_menu();
  keys_({keys::kEnd, keys::kEnter});  // QUIT PROGRAM: the menu still takes its keys
  key(keys::kCtrlEsc);                // not read any more
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 1u);
}

struct PromptCase {
  const char* name;
  std::vector<uint16_t> keys;  // typed at the printer-ready prompt
  bool prints;
  bool confirms;  // the action code is set to 0
  int bells;
};

class PrinterPrompt : public InfoFlow, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PrinterPrompt, PrintsTheOnePageFormUnlessEscLeavesThePrompt) {
  const PromptCase& c = GetParam();
  open_information();
  keys_({keys::kDown, keys::kEnter});
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_NE(t.dump().find("Printer Ready? Press Enter To Print"), std::string::npos) << t.dump();
    put(G.action, 3);
  });
  for (uint16_t k : c.keys) key(k);
  expect_information();
  at_this_point([&](platform::MemTerminal& t) {
    EXPECT_EQ(t.bells(), c.bells);
    EXPECT_EQ(get_long(G.action), c.confirms ? 0 : 3);
    EXPECT_EQ(t.dump().find("Printer Ready?"), std::string::npos) << "the prompt is closed";
  });
  key(keys::kEsc);
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(term.script_left(), 0u);
  if (c.prints) {
    EXPECT_EQ(printer.text(), order_form_bytes());
    EXPECT_EQ(std::count(printer.bytes().begin(), printer.bytes().end(), '\f'), 1) << "one page";
  } else {
    EXPECT_TRUE(printer.bytes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, PrinterPrompt,
                         ::testing::Values(PromptCase{"Enter", {keys::kEnter}, true, true, 0},
                                           PromptCase{"Esc", {keys::kEsc}, false, false, 0},
                                           PromptCase{"CtrlEscStillPrints", {keys::kCtrlEsc}, true, false, 0},
                                           PromptCase{"CtrlEnter", {keys::kCtrlEnter}, true, true, 0},
                                           PromptCase{"LetterBeepsThenEsc", {'x', keys::kEsc}, false, false, 1},
                                           PromptCase{"LetterBeepsThenEnter", {'x', keys::kEnter}, true, true, 1}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace tagset::app::testing
