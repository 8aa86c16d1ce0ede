#include "report/paging.h"

#include <string>

#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "format/blanks.h"
#include "report/output.h"
#include "report/report_state.h"

namespace tagset::report {

namespace {

void set_var(Operand var, int32_t v) {
  if (var != kOmitted) store_long(rt().resolve(var, Access::kWrite), v);
}

void add_to_var(Operand var, int32_t n) {
  if (var == kOmitted) return;
  const Ref ref = rt().resolve(var, Access::kWrite);
  store_long(ref, as_long(ref) + n);
}

// Runs `body` with a re-entry guard: an inner call while it runs does nothing.
template <class F>
bool guarded(bool& flag, F body) {
  if (flag) return true;
  flag = true;
  const bool ok = body();
  flag = false;
  return ok;
}

}  // namespace

ReportView report_at(Operand report) {
  Area* area = nullptr;
  const uint8_t* d = rt().descriptor(report, &area);
  if (d[0] != kReport) fatal_error("", kErrReadOperand);
  return ReportView{d, area};
}

SectionView section_at(Operand section) {
  Area* area = nullptr;
  const uint8_t* d = rt().descriptor(section, &area);
  if (d[0] != kSection) fatal_error("", kErrReadOperand);
  return SectionView{d, area};
}

void fill_section(const SectionView& s) {
  const uint8_t* f = s.first_field();
  for (int i = 0; i < s.field_count(); ++i) {
    const uint8_t kind = f[0];
    const size_t size = descriptor_size(f);
    if (size == 0) fatal_error("", kErrReadOperand);
    if (kind >= kSectionByte && kind <= kSectionPicture) {
      const Operand source = get_u16(f + 4);
      if (source != kOmitted) {
        const Ref value = rt().resolve(source, Access::kRead);
        assign(value, rt().resolve(id_in(*s.area, f), Access::kWrite));
      }
    }
    f += size;
  }
}

bool write_section(const SectionView& s, int16_t handle) {
  fill_section(s);
  return write_output(handle, s.image(), static_cast<size_t>(s.image_length()));
}

bool ensure_open(const ReportView& r) {
  if (r.is_open()) return true;
  r.set_body_lines(0);
  int16_t handle = kPrinterHandle;
  if (r.device() != kOmitted) {
    handle = open_file_output(trim_trailing_blanks(get_text(r.device())), r.control());
  }
  // Output to character devices is never translated here, so there is no raw mode to set.
  r.set_handle(handle);
  set_var(r.line_var(), 1);
  set_var(r.page_var(), 0);
  return print_header(r);
}

bool print_header(const ReportView& r) {
  return guarded(state().in_header, [&] {
    if (r.header() != kOmitted && !ensure_open(r)) return false;
    add_to_var(r.page_var(), 1);
    set_var(r.line_var(), 1);
    bool ok = true;
    if (r.header() != kOmitted) {
      const SectionView h = section_at(r.header());
      ok = write_section(h, r.handle());
      if (ok) set_var(r.line_var(), h.lines() + 1);
    }
    r.set_body_lines(0);
    return ok;
  });
}

bool print_footer(const ReportView& r) {
  if (r.footer() == kOmitted) return true;
  return guarded(state().in_footer, [&] {
    if (!ensure_open(r)) return false;
    const int length = r.page_length();
    const int body = r.body_lines();
    const int filler = length != 0 && body <= length ? length - body : 0;
    add_to_var(r.line_var(), filler);
    const SectionView f = section_at(r.footer());
    fill_section(f);
    const std::string feed = "\r" + std::string(static_cast<size_t>(filler), '\n');
    if (!write_output(r.handle(), feed)) return false;
    if (!write_output(r.handle(), f.image(), static_cast<size_t>(f.image_length()))) return false;
    add_to_var(r.line_var(), f.lines());
    r.set_body_lines(body + f.lines() + filler);
    return true;
  });
}

bool print_detail(const ReportView& r, const SectionView& s) {
  if (!ensure_open(r)) return false;
  const int length = r.page_length();
  if (length != 0 && r.body_lines() + s.lines() > length) {
    if (r.body_lines() <= length && !print_footer(r)) return false;
    if (!print_header(r)) return false;
  }
  if (!write_section(s, r.handle())) return false;
  add_to_var(r.line_var(), s.lines());
  r.set_body_lines(r.body_lines() + s.lines());
  return true;
}

}  // namespace tagset::report
