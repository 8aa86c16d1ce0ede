// A print job's end as users meet it: the job is handed over at the next key wait
// (or at the end of the program) and waited for with a "PRINTING" window; its
// failure is asked about at once, Retry prints it whole once more; a slow one takes
// no keys typed meanwhile, and Ctrl-Esc or Ctrl-Break always get through.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/globals.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "platform/printer_std.h"
#include "report/report.h"
#include "tests/app/print_fixture.h"

namespace tagset::app::testing {
namespace {

class PrintJob : public PrintFixture {
 protected:
  // From the start screen: ONE TIME LABELS, one line, two labels; printed at the Enter
  // on the align prompt, after which the program is back on the main menu.
  void one_time_labels() {
    one_time_count_window();
    type("2");
    key(keys::kEnter);
    key(keys::kEnter);  // Align Printer And Press (ENTER)
  }
  const std::string labels = [] {
    const std::string label = one_time_label({"Jane Doe", "", "", "", ""});
    return "\r\r" + label + label + "\r\r\r";
  }();

  void expect_main_menu() { expect_text(10, 32, "TAGSET MAIN MENU"); }
  void expect_printer_dialog() {
    at_this_point([](platform::MemTerminal& t) {
      EXPECT_NE(find(t, "Printer off-line").first, 0) << t.dump();
      EXPECT_EQ(find(t, "PRINTING").first, 0) << t.dump();
    });
  }
  // The program on a real printer destination, a command run in the test's folder.
  int run_with(platform::Printer& p) { return run_whole_program(platform::Platform{&clock, &term, &files, &p}); }
  std::string read(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// The first run of the command reads the job and fails; the second prints it.
TEST_F(PrintJob, FailedCommandIsAskedAboutWhenItsJobEndsAndRetryPrintsTheWholeJobOnce) {
  platform::StandardPrinter command("|if [ -e ran ]; then cat >> out; else touch ran; cat > /dev/null; exit 3; fi");
  one_time_labels();
  expect_printer_dialog();
  key('R');
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_with(command), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(read("out"), labels) << visible(read("out"));
}

TEST_F(PrintJob, FailAndIgnoreDropTheFailedJobAbortEndsTheProgram) {
  for (const char answer : {'F', 'I', 'A'}) {
    SCOPED_TRACE(answer);
    printer.clear();
    printer.fail_jobs(1);
    one_time_labels();
    expect_printer_dialog();
    key(static_cast<uint16_t>(answer));
    if (answer != 'A') expect_main_menu();
    key(keys::kCtrlEsc);
    EXPECT_EQ(run(), answer == 'A' ? kExitAborted : 0);
    EXPECT_EQ(term.script_left(), answer == 'A' ? 1u : 0u);
    EXPECT_TRUE(printer.jobs().empty());
    remove_files();
    for (uint16_t unread = 0; term.script_left() > 0;) term.read_key(0, &unread);
  }
  EXPECT_EQ(printer.jobs_dropped(), 3);
}

TEST_F(PrintJob, JobStillUnderWayWhenTheProgramEndsIsWaitedForAndItsFailureShown) {
  printer.take_time(10, 2000);
  printer.fail_jobs(1);
  term.push_idle(2500);  // what follows is read by the dialog, after the job has run
  expect_printer_dialog();
  key('R');
  // Printed with no key wait after it: the job ends with the program.
  EXPECT_EQ(run_in_program([] { report::print_section(rt().push_string("Jane Doe\r\n")); }), 0);
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_EQ(printer.jobs(), std::vector<std::string>{"Jane Doe\r\n"});
  EXPECT_EQ(printer.runs(), 2);
}

// A job the temporary folder has no room for prints nothing: once it has been made the
// user is told why, and the menu comes back after a key.
TEST_F(PrintJob, AJobWithNoRoomInTheTemporaryFolderPrintsNothingAndSaysWhy) {
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  ::setenv("TMPDIR", "/nonexistent-tagset-tmp", 1);
  platform::StandardPrinter out(path("lp"));
  one_time_count_window();
  type("500");  // 82,000 bytes: more than is kept in memory
  key(keys::kEnter);
  key(keys::kEnter);  // Align Printer And Press (ENTER)
  expect_text(11, 15, "The print job cannot be kept in the temporary folder");
  expect_text(12, 16, "/nonexistent-tagset-tmp: No such file or directory.");
  expect_text(13, 31, "Nothing was printed.");
  expect_text(15, 35, "Press any key");
  key(keys::kEnter);
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_with(out), 0);
  old ? ::setenv("TMPDIR", keep.c_str(), 1) : ::unsetenv("TMPDIR");
  EXPECT_EQ(term.script_left(), 0u);
  EXPECT_FALSE(exists("lp"));
}

// The bottom row says where the labels went; a command that fails says why, in the
// "Printer off-line" window above its answers, and the bottom row that they did not go.
TEST_F(PrintJob, TheBottomRowSaysWhereTheJobWentAndTheOffLineWindowWhyItFailed) {
  platform::StandardPrinter good("|cat > out");
  one_time_labels();
  expect_note("2 LABELS SENT TO cat > out");
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_with(good), 0);
  EXPECT_EQ(read("out"), labels);

  platform::StandardPrinter failing("|cat > /dev/null; echo lp: No default destination >&2; exit 1");
  one_time_labels();
  at_this_point([](platform::MemTerminal& t) {
    const int row = find(t, "Printer off-line").first;
    ASSERT_NE(row, 0) << t.dump();
    EXPECT_EQ(t.text(row + 1, 14, 50), padded_to("cat > /dev/null; echo lp: No default destination", 50)) << t.dump();
    EXPECT_EQ(t.text(row + 2, 14, 50), padded_to(">&2; exit 1: lp: No default destination (exit", 50)) << t.dump();
    EXPECT_EQ(t.text(row + 3, 14, 50), padded_to("status 1)", 50)) << t.dump();
    EXPECT_EQ(t.text(row + 4, 14, 7), "Action:") << t.dump();
    EXPECT_EQ(t.text(row + 4, 30, 33), "(R)etry  - After correcting error") << t.dump();
    EXPECT_EQ(t.text(row + 7, 30, 33), "(I)gnore - Error is not important") << t.dump();
  });
  key('F');
  expect_note("2 LABELS NOT SENT TO cat > /dev/null; echo lp: No default destination >&2; ex...");
  expect_main_menu();
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_with(failing), 0);
  EXPECT_EQ(term.script_left(), 0u);
}

// Enter pressed twice more "because nothing happened" while the command still runs.
TEST_F(PrintJob, KeysTypedWhileASlowCommandPrintsAreDropped) {
  platform::StandardPrinter command("|sleep 1; cat >> out");
  keys_({keys::kDown, keys::kEnter});  // PRINT REGISTRATION FORM
  key(keys::kEnter);                   // Printer Ready?
  expect_on_screen("PRINTING");
  keys_({keys::kEnter, keys::kEnter});
  term.push_idle(1000);
  at_this_point([](platform::MemTerminal& t) {
    EXPECT_EQ(find(t, "PRINTING").first, 0) << t.dump();
    EXPECT_EQ(find(t, "Printer Ready?").first, 0) << t.dump();
  });
  key(keys::kCtrlEsc);
  EXPECT_EQ(run_with(command), 0);
  EXPECT_EQ(term.script_left(), 0u);
  const std::string out = read("out");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1) << "one form";
}

TEST_F(PrintJob, CtrlEscStopsACommandThatNeverEnds) {
  platform::StandardPrinter command("|sleep 40");
  one_time_labels();
  expect_on_screen("PRINTING");
  key(keys::kCtrlEsc);
  term.push_idle(1000);
  at_this_point([](platform::MemTerminal& t) { EXPECT_EQ(find(t, "Press CTRL-ESC to Stop").first, 0) << t.dump(); });
  expect_note("PRINTING STOPPED: 2 LABELS NOT SENT TO sleep 40");
  expect_main_menu();
  key(keys::kCtrlEsc);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_with(command), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(term.script_left(), 0u);
}

// Ctrl-Break while the job runs shows the Program Stop screen: Enter waits on and the
// job prints; Esc ends the program and the job with it.
TEST_F(PrintJob, CtrlBreakDuringTheWaitShowsTheProgramStopScreen) {
  for (const uint16_t answer : {keys::kEnter, keys::kEsc}) {
    SCOPED_TRACE(answer);
    printer.clear();
    printer.take_time(10, 3000);
    one_time_labels();
    expect_on_screen("PRINTING");
    term.push_break();
    term.push_idle(1);  // what follows is read by the Program Stop screen
    expect_on_screen("Program Stop");
    key(answer);
    if (answer == keys::kEnter) {
      term.push_idle(200);  // the job still runs
      at_this_point([](platform::MemTerminal& t) {
        EXPECT_EQ(find(t, "Program Stop").first, 0) << t.dump();
        EXPECT_NE(find(t, "PRINTING").first, 0) << t.dump();
      });
      term.push_idle(5000);
      expect_main_menu();
      key(keys::kCtrlEsc);
    }
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(term.script_left(), 0u);
    EXPECT_EQ(printer.jobs(), answer == keys::kEnter ? std::vector<std::string>{labels} : std::vector<std::string>{});
    remove_files();
  }
  EXPECT_EQ(printer.jobs_dropped(), 1);
}

}  // namespace
}  // namespace tagset::app::testing
