// PRNT_LAB.PRO, procedure PRNT_LABELS: printing mailing labels, one for every person in the chosen
// category, in name order, with a progress window that Ctrl-Esc can stop. For a household
// mailing, one for each address: the first person at it in name order.
#include <string>
#include <unordered_set>
#include <vector>

#include "app/globals.h"
#include "app/print_keys.h"
#include "app/print_output.h"
#include "app/print_reports.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "report/report_builder.h"
#include "report/report.h"
#include "schema/countries.h"
#include "schema/label_lines.h"
#include "schema/people_on_file.h"
#include "schema/same_person.h"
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

struct {
  std::unordered_set<std::string> addresses;  // one label for each: the addresses printed
  Operand end_flag;  // long: 1 once no further label is due
  Operand report, label, end_section;
  Operand line[4];   // the label lines inside the label section
  Operand progress;  // the progress window
  Operand category_row, category_col;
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

// True unless a label for each address is asked for and the person in the buffer lives
// at one that has had its label (by the rule of the same person's address: "12 Elm St"
// is "12 Elm Street"). A person without a street address has a label of their own.
bool another_address() {
  if (when(get_long(G.one_per_address) == 0)) return true;
  std::vector<std::string> storage;
  const std::string address = schema::address_key(schema::person_in_buffer(G.names, storage));
  return address.empty() || m.addresses.insert(address).second;
}

// Reads on in name order to the next person of the selected category and builds the
// label lines; sets the end flag when the file has no more.
void find_next_label() {
  const int32_t category = get_long(G.category);
  while (again()) {
    if (when(files::IS_EOF(G.names.file))) {
      put(m.end_flag, 1);
      return;
    }
    files::NEXT(G.names.file);
    if (when(error_code() != kErrNone)) {  // nothing read: the buffer still holds the last label's person
      put(m.end_flag, 1);
      return;
    }
    if (stop_requested()) stop_printing();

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

    for (Operand cat : G.names.cat)
      if (when(get_long(cat) == category)) {
        if (when(!another_address())) break;
        return;
      }
  }
}

}  // namespace

void declare_PRNT_LABELS(ProcedureBuilder& b) {
  m.end_flag = b.long_var();
  m.category_row = b.short_const(12);
  m.category_col = b.short_const(30);

  report::ReportBuilder rb(b);
  m.report = declare_label_report(rb);
  m.label = rb.section(m.report, label_image())
                .string_var(kLineAt[0], kLineWidth, &m.line[0])
                .string_var(kLineAt[1], kLineWidth, &m.line[1])
                .string_var(kLineAt[2], kLineWidth, &m.line[2])
                .string_var(kLineAt[3], kLineWidth, &m.line[3]);
  m.end_section = rb.section(m.report, "\r");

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
  m.addresses.clear();
  put(m.end_flag, 0);
  clear(G.names.record, -1);
  files::SET(G.names.name_key);

  screen::open_screen(m.progress);
  let(G.categories.cat_no, G.category);
  files::GET(G.categories.file, G.categories.cat_key);
  const std::string heading = centre("For " + clip(get_text(G.categories.category)), 24);
  screen::show_value(m.category_row, m.category_col, rt().push_string(heading), kOmitted);
  screen::flush_display();  // the window stays up while printing, with no key wait to show it

  find_next_label();
  if (when(get_long(m.end_flag) == 1)) {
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
  report::open_report(m.report);
  while (when(get_long(m.end_flag) == 0)) {
    print_label(m.label);
    find_next_label();
  }
  report::print_section(m.end_section);
  report::close_report(m.report);
  finish_print_job();
  screen::close_screen();
  put(G.category, 0);
  m.addresses.clear();
}

}  // namespace tagset::app
