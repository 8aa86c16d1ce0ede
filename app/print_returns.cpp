// TAGSET14.PRO, procedure PRNT_RET: printing return-address labels: the label count of copies of the
// return address marked on the list.
#include <cctype>
#include <string>
#include <string_view>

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
#include "report/report_builder.h"
#include "report/report.h"
#include "schema/countries.h"
#include "schema/label_lines.h"

namespace tagset::app {

namespace {

// Return-address label section: six printer lines (133 bytes).
//   bytes    content
//   0-29     line 1: RET:NAME
//   30-31    LF CR
//   32-61    line 2: RET:ADDRESS
//   62-63    LF CR
//   64-93    line 3 (second address line or the city line)
//   94-95    LF CR
//   96-125   line 4 (the city line or blank)
//   126-128  LF LF CR
//   129      one position, always blank
//   130-132  CR LF CR
// Closing section (4 bytes): blank, one position always blank, CR CR.
constexpr int kLineWidth = 30;

struct {
  Operand name;      // the chosen address's name, to know it again when it is read
  Operand copy;      // long: copies printed inside Find
  StartReport start;
  Operand report, label, closing;
  Operand line3, line4, label_blank, closing_blank;
} m;

std::string label_image() {
  const std::string blanks(kLineWidth, ' ');
  return blanks + "\n\r" + blanks + "\n\r" + blanks + "\n\r" + blanks + "\n\n\r \r\n\r";
}

// Names compare as their key compares them: letter case and trailing blanks do not count.
bool same_name(std::string_view a, std::string_view b) {
  const std::string x = clip(a), y = clip(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(x[i])) != std::toupper(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

// Reads the address marked on the list again, at its record position; when it is
// still there, builds its last two lines and prints all its copies but one. False
// when another station has deleted it meanwhile (or put another address in its place).
bool print_chosen(int32_t position) {
  if (when(position == 0)) return false;
  files::GET(G.returns.file, rt().push_long(position));
  if (when(error_code() != kErrNone || !same_name(get_text(G.returns.name), get_text(m.name)))) {
    let(G.returns.name, m.name);
    return false;
  }
  // The city line fits the 30-character line by shortening the city, never the ZIP.
  const std::string city =
      schema::city_line(get_text(G.returns.city), get_text(G.returns.state), get_text(G.returns.zip), kLineWidth);
  const std::string second = clip(get_text(G.returns.address1));
  if (when(second.empty())) {
    put(m.line3, city);
    put(m.line4, "");
  } else if (when(schema::is_country_line(second))) {
    // A letter abroad: the country goes last, below the city.
    put(m.line3, city);
    put(m.line4, second);
  } else {
    let(m.line3, G.returns.address1);
    put(m.line4, city);
  }
  put(m.label_blank, " ");
  print_copies_but_one(m.copy, m.label);
  return true;
}

}  // namespace

void declare_PRNT_RET(ProcedureBuilder& b) {
  m.name = b.string_var(30);
  m.copy = b.long_var();

  report::ReportBuilder rb(b);
  m.start = declare_start_report(rb);

  m.report = declare_label_report(rb);
  m.label = rb.section(m.report, label_image())
                .string_field(0, G.returns.name, kLineWidth)
                .string_field(32, G.returns.address, kLineWidth)
                .string_var(64, kLineWidth, &m.line3)
                .string_var(96, kLineWidth, &m.line4)
                .string_var(129, 1, &m.label_blank);
  m.closing = rb.section(m.report, "  \r\r").string_var(1, 1, &m.closing_blank);
}

void PRNT_RET() {
  // The address the list marked is the file's current record: only it is printed,
  // even when other addresses carry the same name.
  const int32_t chosen = files::POINTER(G.returns.file);
  let(m.name, G.returns.name);

  if (!start_print_job(Printout::kLabels, 4)) return;
  print_start_report(m.start);

  const bool found = print_chosen(chosen);
  report::open_report(m.report);
  if (when(found)) {
    print_label(m.label);
    stop_report_on_request(m.report);
  }

  put(m.closing_blank, " ");
  clear(G.returns.record);
  report::print_section(m.closing);
  stop_report_on_request(m.report);
  report::close_report(m.report);
  finish_print_job();
}

}  // namespace tagset::app
