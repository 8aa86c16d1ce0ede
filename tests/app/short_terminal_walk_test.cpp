// Every screen and window of the program on a terminal of 80 x 24: each time the program
// shows the display, the display as that terminal shows it (the 25 rows without the row
// left out) still holds what the user needs: the cursor's row, row 25's messages, every
// input field and menu item of the open screen, and no text is lost with the row left
// out. The walk goes through every screen; the test names any it did not reach.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/print_output.h"
#include "app/setup_lists.h"
#include "core/errors.h"
#include "core/program.h"
#include "platform/printer_std.h"
#include "platform/short_terminal.h"
#include "print/converting_printer.h"
#include "screen/entries.h"
#include "screen/screen_state.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

namespace fs = std::filesystem;

// The screens and windows of the program, by a text that only they show.
const std::map<std::string, std::string> kScreens = {
    {"start screen", "Select Choice"},
    {"help window", "Esc closes help"},
    {"help message", "No help is available"},
    {"printer ready prompt", "Printer Ready? Press Enter"},
    {"main menu", "TAGSET MAIN MENU"},
    {"category list", "CATEGORY FILE \x0F"},
    {"category form", "CATEGORY ENTRY FORM"},
    {"return address list", "RETURN ADDRESS FILE"},
    {"return address form", "RETURN ADDRESS FORM"},
    {"label count", "Select Number of Labels to Print"},
    {"address list", "ADDRESS LIST FILE"},
    {"address form", "ADDRESS ENTRY FORM"},
    {"category lookup list", "Category Locator"},
    {"one-time form", "ONE TIME ENTRY FORM"},
    {"category selection", "SELECT CATEGORY FOR LABELS"},
    {"printing labels", "Printing Mailing Labels"},
    {"no records message", "NO RECORDS FOUND FOR Club"},
    {"START AT LABEL", "START AT LABEL"},
    {"program information", "addresses, selected by user-defined category"},
    {"Program Stop screen", "Program Stop"},
    {"Program Halt window", "Program Halt"},
    {"printer error dialog", "Printer off-line"},
    {"PRINTING window", "Press CTRL-ESC to Stop"},
    {"PRINTER SETUP", "Label stock:"},
    {"setup's queue list", "The system's default queue (walk-office)"},
    {"setup's stock list", "stocks  (type to find one"},
    {"setup's note of a variable", "TRLFONT=\"mono\" is set"},
    {"settings saved note", "Printer settings saved in"},
};

// A terminal of 80 x 24 in front of the scripted one, checking every display shown.
class ShortTerminalCheck final : public platform::Terminal {
 public:
  explicit ShortTerminalCheck(platform::MemTerminal& inner) : inner_(inner) {}

  void present(const platform::Screen& s) override {
    shown_ = s;
    check();
    inner_.present(s);
  }
  bool key_waiting() override { return inner_.key_waiting(); }
  platform::KeyWait read_key(int timeout_ms, uint16_t* code) override { return inner_.read_key(timeout_ms, code); }
  void bell() override { inner_.bell(); }
  void restore() override { inner_.restore(); }

  std::set<std::string> seen;
  int checks = 0;

 private:
  std::string row(int r) const {
    std::string out;
    for (const platform::Cell& c : shown_.cells[r - 1]) out.push_back(static_cast<char>(c.ch));
    return out;
  }
  // The 24 rows the terminal shows, for failure messages.
  std::string view() const {
    std::string out;
    for (int t = 1; t <= platform::kShortRows; ++t) out += row(platform::display_row_on_short_terminal(shown_, t)) + "\n";
    return out;
  }

  void check() {
    ++checks;
    std::string title;
    for (const auto& [name, text] : kScreens) {
      for (int r = 1; r <= platform::kRows; ++r) {
        if (row(r).find(text) == std::string::npos) continue;
        seen.insert(name);
        title += name + "; ";
        break;
      }
    }
    SCOPED_TRACE("on: " + title + "\n" + view());
    const int gap = shown_.row_left_out;
    ASSERT_GE(gap, 1);
    ASSERT_LE(gap, platform::kShortRows) << "row 25 (the messages) is shown";
    if (shown_.cursor_visible) {
      EXPECT_NE(gap, shown_.cursor_row) << "the cursor's row is shown";
    }
    // Nothing but blanks and the code page's lines and blocks (B0h to DFh).
    for (const platform::Cell& c : shown_.cells[gap - 1]) {
      const bool nothing_to_read = c.ch == ' ' || c.ch == 0 || c.ch == 0xFF || (c.ch >= 0xB0 && c.ch <= 0xDF);
      EXPECT_TRUE(nothing_to_read) << "text left out on row " << gap << ": " << row(gap);
      if (!nothing_to_read) break;
    }
    const screen::ScreenContext* s = screen::current_screen();
    if (s == nullptr) return;
    for (const screen::Field& f : s->fields) {
      // A placeholder (no width) shows nothing and takes no key.
      for (int i = 1; screen::entry_width(*s, f.d) > 0 && i <= screen::instance_count(screen::group_of(*s, f.d)); ++i)
        EXPECT_NE(screen::entry_pos(*s, f.d, i).first, gap) << "field " << f.number << " is shown";
      for (const screen::MenuItem& item : f.items)
        EXPECT_NE(screen::entry_pos(*s, item.d, 1).first, gap) << "menu item of field " << f.number << " is shown";
    }
  }

  platform::MemTerminal& inner_;
  platform::Screen shown_{};
};

class ShortTerminalWalk : public PrintFixture {
 protected:
  void SetUp() override {
    fs::copy_file(std::string(TAGSET_BUILD_DIR) + "/TAGHELP.HLP", path("TAGHELP.HLP"));
    seed([] {
      add_category(1, "Friends");
      add_category(2, "Club");
      add_person({.name = "Smith, John", .address = "12 Main St", .city = "Springfield", .state = "IL",
                  .zip = "62701", .cats = {1}});
      add_return({.name = "Tagset Office", .address = "1 Road", .city = "Town", .state = "CA", .zip = "90000"});
    });
  }
  // Runs the script so far from the start screen on `printer`; `adjust` changes the
  // program (a procedure replaced).
  void walk(platform::Printer& to, const std::function<void(Program&)>& adjust = {}) {
    key(keys::kCtrlEsc);  // from the main menu, wherever the script left it, to the end
    const int code = run_whole_program(platform::Platform{&clock, &check, &files, &to}, {}, adjust);
    EXPECT_TRUE(code == 0 || code == kExitAborted) << code;
    EXPECT_EQ(term.script_left(), 0u);
    for (uint16_t unread = 0; term.script_left() > 0;) term.read_key(0, &unread);
  }
  void walk() { walk(printer); }
  // From the start screen to the main menu's item `n` (0 CATEGORY FILE, ... 5 PROGRAM
  // INFORMATION, 6 PRINTER SETUP), chosen.
  void menu(int n) {
    key(keys::kEnter);
    for (int i = 0; i < n; ++i) key(keys::kTab);
    key(keys::kEnter);
  }
  void help() { keys_({keys::kF1, keys::kEsc}); }
  // The list of main menu item `n`, its help, a new record's form and its help, back on
  // the list.
  void list_and_new_record(int n) {
    menu(n);
    help();
    key(keys::kIns);
    help();
    keys_({keys::kEsc, keys::kEsc});
  }
  // A key that arrives once printing has begun.
  void later() { term.push_idle(1); }

  ShortTerminalCheck check{term};
};

TEST_F(ShortTerminalWalk, EveryScreenKeepsWhatTheUserNeeds) {
  // The start screen and its help; the registration form through the printer prompt.
  help();
  keys_({keys::kDown, keys::kEnter});
  help();
  keys_({keys::kEnter, keys::kUp});
  // The main menu and its help; Ctrl-Break's Program Stop screen, left with Enter.
  key(keys::kEnter);
  help();
  term.push_break();
  key(keys::kEnter);
  walk();

  // CATEGORY FILE: the list, a new category's form, a change and a deletion, each with
  // its help, and the category list printed.
  list_and_new_record(0);
  key(keys::kEnter);
  keys_({keys::kEsc, keys::kEsc});
  key(keys::kDel);
  keys_({keys::kEsc, keys::kEsc});
  key(keys::kF10);
  key(keys::kEnter);
  key(keys::kEsc);
  walk();

  // RETURN LABELS: the list, the form, the number of labels and the printing.
  list_and_new_record(1);
  key(keys::kF10);
  help();
  type("2");
  keys_({keys::kEnter, keys::kEnter});
  key(keys::kEsc);
  walk();

  // ADDRESS FILE: the list, the form, the category lookup list from a category field.
  menu(2);
  help();
  key(keys::kIns);
  help();
  type("Jones, Ann");
  for (int i = 0; i < 6; ++i) key(keys::kEnter);
  type("99");
  key(keys::kEnter);
  help();
  key(keys::kEsc);
  keys_({keys::kCtrlEsc, keys::kEsc});
  walk();

  // ONE TIME LABELS: the form, the number of labels, the printing.
  menu(3);
  help();
  type("Jane Doe");
  for (int i = 0; i < 5; ++i) key(keys::kEnter);
  key(keys::kEnter);
  type("2");
  keys_({keys::kEnter, keys::kEnter});
  walk();

  // PRINT LABELS: the selection, the lookup list, the printing; a category nobody is in.
  menu(4);
  help();
  keys_({keys::kEnter, keys::kEnter});
  key(keys::kEnter);
  type("2");
  key(keys::kEnter);
  term.push_idle(3000);
  key(keys::kEsc);
  walk();

  // PROGRAM INFORMATION and its help.
  menu(5);
  help();
  key(keys::kEsc);
  walk();

  // PRINTER SETUP with its help: a queue from the list, the stock list filtered, a
  // variable of the environment told at the foot, saved (the note on the bottom row).
  setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
  setenv("TRLFONT", "mono", 1);
  use_queue_source([](std::string*) {
    return std::vector<print::PrintQueue>{{"walk-labels", false, "stopped", "Out of labels", "Dymo"},
                                          {"walk-office", true, "idle", "", "Laser"}};
  });
  menu(6);
  help();
  key(keys::kLeft);  // from File or device to Printer queue
  key(keys::kEnter);
  help();
  keys_({keys::kDown, keys::kEnter});  // the queue walk-labels; on to the format
  key(keys::kEnter);
  type("5160");
  help();
  keys_({keys::kEnter, keys::kEnter});  // the stock, the offset
  key(keys::kEnter);                     // the font: saved, back on the main menu
  walk();
  use_queue_source(print::system_queues);
  unsetenv("TRLFONT");
  unsetenv("XDG_CONFIG_HOME");

  // A printer that fails: the dialog, then Ignore.
  printer.fail_next(1);
  keys_({keys::kDown, keys::kEnter, keys::kEnter});
  key('I');
  key(keys::kUp);
  key(keys::kEnter);
  walk();

  // A print command that takes its time: the PRINTING window.
  {
    platform::StandardPrinter slow("|sleep 1; cat > /dev/null");
    keys_({keys::kDown, keys::kEnter, keys::kEnter});
    term.push_idle(1500);
    keys_({keys::kUp, keys::kEnter});
    walk(slow);
  }

  // Labels on sheets (PDF): START AT LABEL with a map of 10 rows, and with the tallest
  // map, of 18 rows.
  for (const auto& [across, down] : {std::pair{3, 10}, std::pair{2, 18}}) {
    SCOPED_TRACE(std::to_string(across) + " x " + std::to_string(down));
    std::ofstream(path("sheet.xml")) << "<Glabels-templates><Template brand=\"Walk\" part=\"1\" size=\"Other\" "
                                        "width=\"8.5in\" height=\"20in\"><Label-rectangle id=\"0\" width=\"2.5in\" "
                                        "height=\"1in\"><Layout nx=\""
                                     << across << "\" ny=\"" << down
                                     << "\" x0=\"0.2in\" y0=\"0.5in\" dx=\"2.75in\" dy=\"1in\"/>"
                                        "</Label-rectangle></Template></Glabels-templates>";
    print::OutputSettings settings;
    settings.pdf = true;
    settings.pdf_to_file = true;
    settings.path = path("out.pdf");
    settings.stock = path("sheet.xml");
    settings.offset = "0 0";
    print::ConvertingPrinter pdf(settings, &printer, print::LabelPositions(path("label-positions")), {});
    use_pdf_output(&pdf);
    menu(4);
    type("1");
    key(keys::kEnter);
    later();
    help();
    key(keys::kF2);       // PRINTER SETUP from START AT LABEL, left unsaved: START AT LABEL again
    key(keys::kCtrlEsc);
    key(keys::kEnter);
    walk(pdf);
    use_pdf_output(nullptr);
  }

  // A procedure that meets a fatal error: the Program Halt window.
  keys_({keys::kEnter, keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter});
  key(keys::kEnter);
  key(keys::kEnter);
  const int halted = run_whole_program(platform::Platform{&clock, &check, &files, &printer}, {}, [](Program& p) {
    const_cast<ProcedureInfo&>(*p.by_name("INFO_MNU")).code = [] { fatal_error("", 1011); };
  });
  EXPECT_EQ(halted, kExitFailure);
  for (uint16_t unread = 0; term.script_left() > 0;) term.read_key(0, &unread);

  // Without a help file: the message that says so.
  fs::remove(path("TAGHELP.HLP"));
  key(keys::kF1);
  key(keys::kEsc);
  key(keys::kEnter);
  walk();

  EXPECT_GT(check.checks, 100);
  std::string missing;
  for (const auto& [name, text] : kScreens)
    if (!check.seen.count(name)) missing += name + "; ";
  EXPECT_EQ(missing, "") << "screens the walk did not reach";
}

}  // namespace
}  // namespace tagset::app::testing
