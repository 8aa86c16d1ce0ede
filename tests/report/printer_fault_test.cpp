// Printer faults answered in the critical-error dialog.
#include "core/errors.h"
#include "core/program_end.h"
#include "platform/dos_error.h"
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

using report::close_report;
using report::open_report;
using report::print_section;

TEST_F(ReportTest, FailLeavesTheErrorCodeAndPrintingGoesOn) {
  List l = make_list(0);
  open_report(l.report);
  printer.fail_next(1, platform::dos::kDeviceOutOfPaper);
  print_items(l, 1, 1);
  EXPECT_EQ(error_code(), platform::dos::kDeviceOutOfPaper);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].device_name, "PRN     ");
  EXPECT_EQ(dialogs[0].error, platform::dos::kDeviceOutOfPaper);
  EXPECT_FALSE(dialogs[0].is_disk);
  EXPECT_EQ(get_long(l.line), 2);  // the failed detail is not counted

  print_items(l, 2, 2);
  EXPECT_EQ(error_code(), 0);
  close_report(l.report);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + item(2) + "\r" + footer(1));
}

// Device error 0 (write protected) is also a failure: the statement never reports it as success.
TEST_F(ReportTest, FailOnDeviceErrorZeroStillSetsAnErrorCode) {
  List l = make_list(0);
  open_report(l.report);
  printer.fail_next(1, platform::dos::kDeviceWriteProtect);
  print_items(l, 1, 1);
  EXPECT_EQ(error_code(), platform::dos::kAccessDenied);
  EXPECT_EQ(printer.text(), "TITLE\r\n");
}

TEST_F(ReportTest, FailedFooterSkipsTheRestOfTheStatement) {
  List l = make_list(1);
  print_items(l, 1, 1);
  printer.fail_next(1);  // the carriage return before the footer
  print_items(l, 2, 2);
  EXPECT_EQ(error_code(), platform::dos::kDeviceNotReady);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + item(1));
  EXPECT_EQ(get_long(l.page), 1);
}

TEST_F(ReportTest, RetryAfterTheFaultLosesOrDoublesNoByte) {
  List l = make_list(2);
  print_items(l, 1, 2);
  // Detail 3 breaks the page. The footer's carriage return goes through; the device
  // takes 2 bytes of the footer image, 2 more at the first retry, the rest at the second.
  printer.fail_next(2, platform::dos::kDeviceNotReady, 2, 1);
  answers = {CriticalAnswer::kRetry, CriticalAnswer::kRetry};
  print_items(l, 3, 3);
  close_report(l.report);
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(error_code(), 0);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + items(1, 2) + "\r" + footer(1) + "TITLE\r\n" + item(3) + "\r\n" + footer(2));
}

TEST_F(ReportTest, IgnorePassesTheWriteAsDone) {
  List l = make_list(0);
  open_report(l.report);
  printer.fail_next(1, platform::dos::kDeviceNotReady, 2);
  answers = {CriticalAnswer::kIgnore};
  print_items(l, 1, 2);
  EXPECT_EQ(error_code(), 0);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + item(1).substr(0, 2) + item(2));
  EXPECT_EQ(get_long(l.line), 4);
}

TEST_F(ReportTest, AbortEndsTheProgramWithError71AndExitStatus3) {
  List l = make_list(0);
  open_report(l.report);
  printer.fail_next(1);
  answers = {CriticalAnswer::kAbort};
  try {
    print_items(l, 1, 1);
    FAIL() << "the program did not end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, kExitAborted);
  }
  EXPECT_EQ(error_code(), 71);
  EXPECT_EQ(printer.jobs_ended(), 1);  // the print job ends with the program
}

TEST_F(ReportTest, NoDialogMeansFail) {
  r.ui.critical_error = nullptr;
  printer.fail_next(1);
  print_section(b.string_const("X"));
  EXPECT_EQ(error_code(), platform::dos::kDeviceNotReady);
}

}  // namespace
}  // namespace tagset::testing
