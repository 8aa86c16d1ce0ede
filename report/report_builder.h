// ReportBuilder: declares reports and their sections in an area, on top of
// core/builder.h. A section is declared as its image text and the fields placed
// in it; its line count is the number of line feeds in the image.
//
//   ReportBuilder rb(b);
//   Operand list = rb.report({.line = line_no, .page = page_no, .page_length = 52});
//   Operand head = rb.section(list, "          Category List\r\n\n").picture_field(30, today, date_pic).id();
//   Operand row = rb.section(list, std::string(20, ' ') + "\r\n").string_field(0, cat_name, 20).id();
//   rb.set_header(list, head);
//
// A section's fields must follow it directly in the descriptor area: declare the
// sources and pictures first, then the section with all its fields.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/area_builder.h"

namespace tagset::report {

struct ReportDecl {
  Operand line = kOmitted;    // numeric variable: the printer line on the page
  Operand page = kOmitted;    // numeric variable: the page number
  Operand device = kOmitted;  // string expression naming the output; omitted: the standard printer
  uint8_t page_length = 0;    // body lines per page, 0 = no page breaks
  Operand header = kOmitted;  // usually set later with set_header
  Operand footer = kOmitted;
};

class SectionBuilder {
 public:
  SectionBuilder(AreaBuilder& b, Operand section) : b_(b), section_(section) {}
  Operand id() const { return section_; }
  operator Operand() const { return section_; }

  // Filled at each printing from `source` (kOmitted: never filled).
  SectionBuilder& string_field(int at, Operand source, uint8_t length);
  SectionBuilder& picture_field(int at, Operand source, Operand picture);
  SectionBuilder& byte_field(int at, Operand source);
  // Memory variables placed in the image: the application assigns them; their
  // initial contents are the image's text there. `out` receives the variable's id.
  SectionBuilder& string_var(int at, uint8_t length, Operand* out = nullptr);
  SectionBuilder& short_var(int at, Operand* out = nullptr);

 private:
  uint32_t storage(int at, int length);
  void added(Operand field);

  AreaBuilder& b_;
  Operand section_;
};

class ReportBuilder {
 public:
  explicit ReportBuilder(AreaBuilder& b) : b_(b) {}

  Operand report(const ReportDecl& decl);
  // `report` kOmitted: a standalone section, printed straight to the standard printer.
  SectionBuilder section(Operand report, std::string_view image);
  void set_header(Operand report, Operand section);
  void set_footer(Operand report, Operand section);

 private:
  AreaBuilder& b_;
};

}  // namespace tagset::report
