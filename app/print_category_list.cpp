// TAGSET17.PRO, procedure PRNT_CAT: printing the category list: every category in number order on
// dated, numbered pages of 52 lines.
#include <string>

#include "app/print_output.h"
#include "app/globals.h"
#include "app/print_keys.h"
#include "app/print_reports.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "platform/clock.h"
#include "report/report_builder.h"
#include "format/dates.h"
#include "format/picture_builder.h"
#include "report/report.h"

namespace tagset::app {

namespace {

// Page header (4 lines, 108 bytes)        Detail (1 line, 42 bytes)
//   0-29    blanks                          0-9     blanks
//   30-64   "Current Category List  Date:"  10-11   CAT:CAT_NO, 2-digit picture
//   65      blank                           12-18   blanks
//   66-73   today, date format 1            19-38   CAT:CATEGORY
//   74-76   LF LF CR                        39-41   CR LF CR
//   77-82   blanks
//   83-103  "Category No  Category"        Page footer (2 lines, 51 bytes)
//   104-107 CR LF LF CR                      0-1     LF CR
//                                            2-37    blanks
// Closing section: CR (0 lines).             38-41   "PAGE"
//                                            42      blank
//                                            43-45   page number, 3-digit picture
//                                            46-50   CR LF CR FF CR
constexpr int kPageLength = 52;

struct {
  Operand end_flag;  // long: 1 once every category has been read
  Operand today;     // long: the day number the header shows
  StartReport start;
  Operand report, detail, closing;
} m;

std::string header_image() {
  return std::string(30, ' ') + "Current Category List         Date:" + std::string(9, ' ') + "\n\n\r" +
         std::string(6, ' ') + "Category No  Category" + "\r\n\n\r";
}

void put_today() {
  const platform::DateTime now = rt().platform().clock->now();
  put(m.today, date_from_parts(now.month, now.day, now.year));
}

void read_ahead() {
  if (when(files::IS_EOF(G.categories.file))) {
    put(m.end_flag, 1);
    return;
  }
  files::NEXT(G.categories.file);
  if (when(error_code() != kErrNone)) put(m.end_flag, 1);  // nothing read: do not print the last one twice
}

}  // namespace

void declare_PRNT_CAT(ProcedureBuilder& b) {
  m.end_flag = b.long_var();
  m.today = b.long_var();
  const Operand date_pic = b.picture(app_date_picture());
  const Operand two = b.picture(app_numeric_picture(2));
  const Operand three = b.picture(app_numeric_picture(3));

  report::ReportBuilder rb(b);
  m.start = declare_start_report(rb, {.page_length = 58});

  m.report = rb.report({.line = G.line, .page = G.page, .page_length = kPageLength});
  const Operand header =
      rb.section(m.report, header_image()).string_var(30, 35).picture_field(66, m.today, date_pic).string_var(83, 21);
  m.detail = rb.section(m.report, std::string(39, ' ') + "\r\n\r")
                 .picture_field(10, G.categories.cat_no, two)
                 .string_field(19, G.categories.category, 20);
  m.closing = rb.section(m.report, "\r");
  rb.set_header(m.report, header);
  declare_page_footer(rb, m.report, three);
}

void PRNT_CAT() {
  put(m.end_flag, 0);
  clear(G.categories.record, -1);

  if (!start_print_job(Printout::kCategoryList)) return;
  print_start_report(m.start);

  files::SET(G.categories.cat_key);
  read_ahead();

  put_today();
  report::open_report(m.report);
  while (when(get_long(m.end_flag) == 0)) {
    report::print_section(m.detail);
    stop_report_on_request(m.report);
    read_ahead();
    put_today();
  }

  report::print_section(m.closing);
  stop_report_on_request(m.report);
  report::close_report(m.report);
  finish_print_job();
}

}  // namespace tagset::app
