// The page arithmetic of reports: opening, page headers, footers and details.
// All of them run inside the module context of the area that declares the report.
// Each returns false when a write failed: the error code is set then, and the
// caller skips the rest of its statement's output.
#pragma once
#include "report/report_format.h"

namespace tagset::report {

ReportView report_at(Operand report);
SectionView section_at(Operand section);

// Evaluates the section's fields into its image.
void fill_section(const SectionView& s);
// Fills the section and writes its image to `handle`.
bool write_section(const SectionView& s, int16_t handle);

// Opens the output when the report is closed: line 1, page 0, first page header.
bool ensure_open(const ReportView& r);
bool print_header(const ReportView& r);
bool print_footer(const ReportView& r);
bool print_detail(const ReportView& r, const SectionView& s);

}  // namespace tagset::report
