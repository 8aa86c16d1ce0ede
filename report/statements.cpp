#include <string>

#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "report/output.h"
#include "report/paging.h"
#include "report/report.h"
#include "report/report_state.h"

namespace tagset::report {

namespace {

// Every statement starts with a clean error code and fresh re-entry guards.
void begin_statement() {
  set_error(kErrNone);
  ReportState& s = state();
  s.in_header = false;
  s.in_footer = false;
}

// The ids inside a report's descriptors belong to the area that declares it:
// that area is the module context while the statement works on them.
void enter(Area* area) { rt().push_context(area->global ? rt().local_area : area); }
void leave() { rt().pop_context(); }

// A value that is not a section: a string's bytes at their full declared
// length, anything else its text.
void print_value(Operand x) {
  const Ref v = rt().resolve(x, Access::kRead);
  if (v.type == Type::kString) {
    write_output(kPrinterHandle, v.data, v.size);
  } else {
    write_output(kPrinterHandle, as_text(v));
  }
}

}  // namespace

void open_report(Operand report) {
  begin_statement();
  const ReportView r = report_at(report);
  enter(r.area);
  ensure_open(r);
  leave();
}

void print_section(Operand x) {
  begin_statement();
  if (is_intermediate(x) || x == kOmitted || rt().descriptor(x)[0] != kSection) {
    print_value(x);
    return;
  }
  const SectionView s = section_at(x);
  enter(s.area);
  if (s.report() == kOmitted) {
    write_section(s, kPrinterHandle);
  } else {
    const ReportView r = report_at(s.report());
    const bool is_header = r.header() != kOmitted && rt().descriptor(r.header()) == s.d;
    const bool is_footer = r.footer() != kOmitted && rt().descriptor(r.footer()) == s.d;
    if (is_header) {
      print_header(r);
    } else if (is_footer) {
      print_footer(r);
    } else {
      print_detail(r, s);
    }
  }
  leave();
}

void close_report(Operand report) {
  begin_statement();
  const ReportView r = report_at(report);
  enter(r.area);
  bool footer = true;
  if (r.device() != kOmitted) {
    const std::string device = get_text(r.device());
    footer = device.empty() || device[0] != '*';
  }
  if (r.is_open()) {
    if (footer) print_footer(r);
    if (r.handle() != kPrinterHandle) close_file_output(r.handle());
    r.set_handle(kClosed);
  }
  leave();
}

}  // namespace tagset::report
