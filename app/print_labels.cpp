// PRNT_LAB.PRO, procedure PRNT_LABELS: printing mailing labels, one for every person of the mailing
// (one category, several, or everyone), or for a household mailing one for each address, in name
// or ZIP code order, with a progress window that Ctrl-Esc can stop; after a ZIP-order mailing, the
// ZIP code summary.
#include <optional>
#include <string>
#include <utility>

#include "app/globals.h"
#include "app/mailing_choice.h"
#include "app/mailing_order.h"
#include "app/mailing_people.h"
#include "app/one_per_address.h"
#include "app/print_keys.h"
#include "app/print_output.h"
#include "app/print_reports.h"
#include "app/procedures.h"
#include "app/zip_summary.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/dates.h"
#include "format/picture_builder.h"
#include "platform/clock.h"
#include "report/report_builder.h"
#include "report/print_job.h"
#include "report/report.h"
#include "schema/countries.h"
#include "schema/label_lines.h"
#include "screen/screen_builder.h"
#include "screen/display.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

// Label section: four 33-character lines, six printer lines in all (143 bytes).
//   bytes    content
//   0-32     label line 1
//   33-34    LF CR
//   35-67    label line 2
//   68-69    LF CR
//   70-102   label line 3
//   103-104  LF CR
//   105-137  label line 4
//   138-142  CR LF LF LF CR
constexpr int kLineWidth = 33;
constexpr int kLineAt[4] = {0, 35, 70, 105};
constexpr int kSummaryWidth = 78;
constexpr const char* kSummarySuffix = "-zip-summary";

struct {
  Operand end_flag;  // long: 1 once no further label is due
  Operand report, label, end_section;
  Operand line[4];   // the label lines inside the label section
  Operand progress;  // the progress window
  Operand category_row, category_col, order_row, order_col;
  Operand today;     // long: the day number the summary's header shows
  Operand summary, summary_line, summary_closing;
  Operand summary_text;  // the summary's line inside its detail section
  PersonSource* people = nullptr;  // the mailing's last stage, while it prints
} m;

std::string label_image() {
  const std::string blanks(kLineWidth, ' ');
  return blanks + "\n\r" + blanks + "\n\r" + blanks + "\n\r" + blanks + "\r\n\n\n\r";
}

// Ends the run of labels early (Ctrl-Esc): the report gets its footer when it is open.
[[noreturn]] void stop_printing() {
  report::close_report(m.report);
  finish_print_job(/*stopped=*/true);
  screen::close_screen();
  put(G.category, 0);
  return_from();
}

// The label lines of the person in the NAMES buffer.
void build_label_lines() {
  const std::string name = schema::label_name(get_text(G.names.name));
  const std::string city =
      schema::city_line(get_text(G.names.city), get_text(G.names.state), get_text(G.names.zip), kLineWidth);
  const std::string second = clip(get_text(G.names.address1));
  if (when(second.empty())) {
    put(m.line[0], "");
    put(m.line[1], name);
    let(m.line[2], G.names.address);
    put(m.line[3], city);
  } else if (when(schema::is_country_line(second))) {
    // A letter abroad: the country goes last, below the city.
    put(m.line[0], name);
    let(m.line[1], G.names.address);
    put(m.line[2], city);
    put(m.line[3], second);
  } else {
    put(m.line[0], name);
    let(m.line[1], G.names.address);
    let(m.line[2], G.names.address1);
    put(m.line[3], city);
  }
}

// Takes the next person of the mailing and builds the label lines; sets the end flag
// when there is none.
void find_next_label() {
  if (when(!m.people->next())) {
    if (m.people->stopped()) stop_printing();
    put(m.end_flag, 1);
    return;
  }
  build_label_lines();
}

// What the progress window says the mailing is for: "For FRIENDS", "For 3 categories", "For everyone".
std::string heading(const MailingChoice& choice) {
  if (choice.everyone) return "For everyone";
  if (choice.categories.size() > 1) return "For " + std::to_string(choice.categories.size()) + " categories";
  let(G.categories.cat_no, G.category);
  files::GET(G.categories.file, G.categories.cat_key);
  return "For " + clip(get_text(G.categories.category));
}

std::string summary_header_image() {
  return std::string(26, ' ') + "ZIP Code Summary              Date:" + std::string(9, ' ') + "\n\n\r";
}

void put_today() {
  const platform::DateTime now = rt().platform().clock->now();
  put(m.today, date_from_parts(now.month, now.day, now.year));
}

// After the labels of a ZIP-order mailing: the summary, a document of its own.
void print_summary(const ZipSummary& summary) {
  if (!start_print_job(Printout::kZipSummary)) return;
  // Into a PDF file, the labels would be replaced: the summary is a file beside them.
  if (print::ConvertingPrinter* pdf = pdf_output(); pdf != nullptr) pdf->write_next_beside(kSummarySuffix);
  put_today();
  report::open_report(m.summary);
  for (const std::string& line : summary.lines()) {
    put(m.summary_text, line);
    report::print_section(m.summary_line);
  }
  report::print_section(m.summary_closing);
  report::close_report(m.summary);
  finish_print_job();
}

}  // namespace

void declare_PRNT_LABELS(ProcedureBuilder& b) {
  m.end_flag = b.long_var();
  m.category_row = b.short_const(12);
  m.category_col = b.short_const(30);
  m.order_row = b.short_const(13);
  m.order_col = b.short_const(30);
  m.today = b.long_var();
  const Operand date_pic = b.picture(app_date_picture());
  const Operand three = b.picture(app_numeric_picture(3));

  report::ReportBuilder rb(b);
  m.report = declare_label_report(rb);
  m.label = rb.section(m.report, label_image())
                .string_var(kLineAt[0], kLineWidth, &m.line[0])
                .string_var(kLineAt[1], kLineWidth, &m.line[1])
                .string_var(kLineAt[2], kLineWidth, &m.line[2])
                .string_var(kLineAt[3], kLineWidth, &m.line[3]);
  m.end_section = rb.section(m.report, "\r");

  // The ZIP code summary: dated, numbered pages of 52 lines, as the category list's.
  m.summary = rb.report({.line = G.line, .page = G.page, .page_length = 52});
  const Operand header = rb.section(m.summary, summary_header_image()).string_var(26, 35).picture_field(62, m.today, date_pic);
  m.summary_line = rb.section(m.summary, std::string(kSummaryWidth, ' ') + "\r\n\r").string_var(0, kSummaryWidth, &m.summary_text);
  m.summary_closing = rb.section(m.summary, "\r");
  rb.set_header(m.summary, header);
  declare_page_footer(rb, m.summary, three);

  // Shown as a window over the whole screen, so that the category window under it
  // comes back when printing ends.
  screen::ScreenBuilder s(b);
  s.window(25, 80).at(1, 1).colour(0x0E);
  s.box(8, 25, 10, 35);
  s.text(10, 31, "Printing Mailing Labels");
  s.text(14, 35, "Please Wait");
  s.text(14, 47, "....", screen::Style{0, screen::kFlagUnder | screen::kFlagBlink});
  s.text(16, 31, "Press CTRL-ESC to Abort");
  m.progress = s.end();
}

void PRNT_LABELS() {
  // The choice SEL_CAT made is taken once; called without one, the selected category prints.
  MailingChoice choice = std::exchange(mailing_choice(), MailingChoice{});
  if (!choice.everyone && choice.categories.empty()) choice.categories = {static_cast<int>(get_long(G.category))};
  put(m.end_flag, 0);
  ChosenPeople people(choice);
  people.start();
  std::optional<OnePerAddress> households;
  PersonSource* chosen = &people;
  if (choice.one_per_address) chosen = &households.emplace(people);
  std::optional<ZipOrder> by_zip;
  m.people = chosen;
  if (choice.order == MailingOrder::kZip) m.people = &by_zip.emplace(*chosen);

  screen::open_screen(m.progress);
  screen::show_value(m.category_row, m.category_col, rt().push_string(centre(heading(choice), 24)), kOmitted);
  if (choice.order == MailingOrder::kZip)
    screen::show_value(m.order_row, m.order_col, rt().push_string(centre("in ZIP code order", 24)), kOmitted);
  screen::flush_display();  // the window stays up while printing, with no key wait to show it

  find_next_label();  // in ZIP order, the sort is made here
  if (when(get_long(m.end_flag) == 1)) {
    if (by_zip && !by_zip->problem().empty())
      show_print_message("The labels cannot be put in ZIP code order: " + by_zip->problem() + ". Nothing was printed.");
    else
      invoke_procedure(G.proc.NO_RECS);
    screen::close_screen();
    return;
  }

  // Nothing printed when START AT LABEL is left with Esc, or the labels cannot fit.
  if (!start_print_job(Printout::kLabels, 4)) {
    screen::close_screen();
    put(G.category, 0);
    return;
  }
  ZipSummary summary;
  report::open_report(m.report);
  while (when(get_long(m.end_flag) == 0)) {
    print_label(m.label);
    if (by_zip) summary.count(zip_digits(get_text(G.names.zip)));
    find_next_label();
  }
  report::print_section(m.end_section);
  report::close_report(m.report);
  const bool printed = finish_print_job();
  if (by_zip && !by_zip->problem().empty()) {
    // The sorted labels could not all be read back: the rest is not printed, nor a summary.
    show_print_message("The labels stopped after " + std::to_string(summary.total()) + ": " + by_zip->problem());
  } else if (by_zip && printed) {  // a summary of labels that did not come out would mislead
    print_summary(summary);
  }
  screen::close_screen();
  put(G.category, 0);
}

}  // namespace tagset::app
