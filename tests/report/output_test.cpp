// Report outputs: files named by the device expression, write errors, and
// values printed straight to the printer.
#include "report/output.h"

#include "core/open_files.h"
#include "platform/dos_error.h"
#include "tests/report/fixture.h"

namespace tagset::testing {
namespace {

using report::close_report;
using report::open_report;
using report::print_section;

TEST_F(ReportTest, DeviceTextCreatesOrAppends) {
  Operand device = b.string_var(16, "OUT.TXT");
  List l = make_list(0, true, false, device);
  files.files["OUT.TXT"] = "old";
  print_items(l, 1, 1);  // created: emptied first
  close_report(l.report);
  put(device, "+ OUT.TXT");
  print_items(l, 2, 2);
  close_report(l.report);
  put(device, "+NEW.TXT");  // nothing to append to: created
  print_items(l, 3, 3);
  close_report(l.report);
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(1) + "TITLE\r\n" + item(2));
  EXPECT_EQ(files.files["NEW.TXT"], "TITLE\r\n" + item(3));
  EXPECT_EQ(files.open_handles(), 0);
  EXPECT_EQ(printer.text(), "");
  EXPECT_EQ(error_code(), 0);
}

TEST_F(ReportTest, FileThatCannotBeCreatedSendsTheReportToThePrinter) {
  Operand device = b.string_var(16, "OUT.TXT");
  List l = make_list(0, true, false, device);
  files.create_error = platform::dos::kPathNotFound;
  print_items(l, 1, 1);
  EXPECT_EQ(error_code(), platform::dos::kPathNotFound);
  print_items(l, 2, 2);
  EXPECT_EQ(error_code(), 0);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + items(1, 2));
}

TEST_F(ReportTest, SameFileTwiceGivesError51AndThePrinter) {
  Operand device = b.string_var(16, "OUT.TXT");
  List one = make_list(0, true, false, device);
  List two = make_list(0, true, false, device);
  open_report(one.report);
  open_report(two.report);
  EXPECT_EQ(error_code(), 51);
  EXPECT_EQ(files.open_handles(), 1);
  print_items(two, 1, 1);
  print_items(one, 2, 2);
  EXPECT_EQ(printer.text(), "TITLE\r\n" + item(1));
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(2));
  close_report(one.report);
  open_report(two.report);  // still open on the printer: nothing happens
  close_report(two.report);
  open_report(two.report);  // the file is free again
  EXPECT_EQ(error_code(), 0);
  EXPECT_EQ(files.open_handles(), 1);
  ASSERT_NE(find_open_file_by_path("/data/OUT.TXT"), nullptr);
  EXPECT_EQ(find_open_file_by_path("/data/OUT.TXT")->kind, "RPT");
}

TEST_F(ReportTest, DataFileInTheTableOfOpenFilesIsNotTouched) {
  files.files["NAMES.DAT"] = "records";
  register_open_file(OpenFile{.handle = 99, .kind = "FILE", .path = "/data/NAMES.DAT", .owner = this});
  List l = make_list(0, false, false, b.string_const("NAMES.DAT"));
  print_items(l, 1, 1);
  EXPECT_EQ(error_code(), 51);
  EXPECT_EQ(files.files["NAMES.DAT"], "records");
  EXPECT_EQ(printer.text(), item(1));
}

TEST_F(ReportTest, WriteErrorsStayInTheErrorCodeWhileTheReportStaysOpen) {
  Operand device = b.string_var(16, "OUT.TXT");
  List l = make_list(0, true, false, device);
  open_report(l.report);
  files.write_error = platform::dos::kInvalidData;
  print_items(l, 1, 1);
  EXPECT_EQ(error_code(), platform::dos::kInvalidData);
  files.write_error = 0;
  files.short_write = 3;
  print_items(l, 2, 2);
  EXPECT_EQ(error_code(), platform::dos::kAccessDenied);  // fewer bytes than asked
  files.short_write = static_cast<size_t>(-1);
  print_items(l, 3, 3);
  EXPECT_EQ(error_code(), 0);
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(2).substr(0, 3) + item(3));

  EXPECT_FALSE(report::write_output(-1, "x"));
  EXPECT_EQ(error_code(), platform::dos::kInvalidHandle);
}

TEST_F(ReportTest, ClosingAllFilesClosesReportsWithoutFooter) {
  Operand device = b.string_var(16, "OUT.TXT");
  List l = make_list(0, true, true, device);
  print_items(l, 1, 1);
  report::close_all_report_files();
  EXPECT_EQ(files.open_handles(), 0);
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(1));
  print_items(l, 2, 2);  // reopened: created afresh, page 1
  EXPECT_EQ(files.files["OUT.TXT"], "TITLE\r\n" + item(2));
  EXPECT_EQ(get_long(l.page), 1);
  r.run_exit_steps();  // the end of the program closes them too
  EXPECT_EQ(files.open_handles(), 0);
}

TEST_F(ReportTest, ValuesPrintAsTheirText) {
  Operand padded_text = b.string_var(5, "AB");
  Operand number = b.short_var(-42);
  print_section(padded_text);  // a string: its full declared length
  print_section(number);
  print_section(r.push_string("xyz"));
  print_section(r.push_long(7));
  EXPECT_EQ(printer.text(), "AB   -42xyz7");
}

TEST_F(ReportTest, FieldsAreFilledFromTheirSources) {
  Operand name = b.string_var(8, "ABCDEFGH");
  Operand code = b.short_var(65);
  Operand note = kOmitted;
  Operand section = rb.section(kOmitted, "[..|.|....|....]")
                        .string_field(1, name, 2)
                        .byte_field(4, code)
                        .string_field(6, kOmitted, 4)
                        .string_var(11, 4, &note);
  put(note, "NOTE");
  print_section(section);
  put(name, "Z");
  print_section(section);
  EXPECT_EQ(printer.text(), "[AB|A|....|NOTE][Z |A|....|NOTE]");
}

}  // namespace
}  // namespace tagset::testing
