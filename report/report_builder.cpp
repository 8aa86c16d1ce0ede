#include "report/report_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "report/report_format.h"

namespace tagset::report {

namespace {

// A declaration that cannot be right: the program is being assembled wrongly.
[[noreturn]] void bad_declaration(const char* what) {
  std::fprintf(stderr, "report declaration: %s\n", what);
  std::abort();
}

}  // namespace

Operand ReportBuilder::report(const ReportDecl& decl) {
  const uint32_t control = b_.data(kControlBlockSize, 0);
  put_u16(b_.area().at(control), 0xFFFF);
  uint8_t d[kReportSize] = {kReport};
  put_u16(d + 1, decl.line);
  put_u16(d + 3, decl.page);
  put_u16(d + 5, decl.device);
  d[7] = decl.page_length;
  put_u16(d + 8, decl.header);
  put_u16(d + 10, decl.footer);
  put_off24(d + 12, control);
  return b_.descriptor(d);
}

SectionBuilder ReportBuilder::section(Operand report, std::string_view image) {
  if (image.size() > 0xFFFF) bad_declaration("section image too long");
  const uint32_t at = b_.data_text(image);
  uint8_t d[kSectionSize] = {kSection};
  put_off24(d + 1, at);
  put_u16(d + 4, report);
  put_u16(d + 6, static_cast<uint16_t>(std::count(image.begin(), image.end(), '\n')));
  put_u16(d + 8, 0);
  put_u16(d + 10, static_cast<uint16_t>(image.size()));
  return SectionBuilder(b_, b_.descriptor(d));
}

void ReportBuilder::set_header(Operand report, Operand section) {
  uint8_t* d = b_.desc_at(report);
  if (d[0] != kReport) bad_declaration("not a report");
  put_u16(d + 8, section);
}

void ReportBuilder::set_footer(Operand report, Operand section) {
  uint8_t* d = b_.desc_at(report);
  if (d[0] != kReport) bad_declaration("not a report");
  put_u16(d + 10, section);
}

uint32_t SectionBuilder::storage(int at, int length) {
  const uint8_t* s = b_.desc_at(section_);
  // Fields are only ever appended right after the section and its earlier fields.
  size_t end = b_.offset(section_) + kSectionSize;
  for (int i = 0; i < get_u16(s + 8); ++i) end += descriptor_size(b_.area().desc.data() + end);
  if (end != b_.area().desc.size()) bad_declaration("section fields must follow their section");
  if (at < 0 || length < 0 || at + length > get_u16(s + 10)) bad_declaration("field outside its section image");
  return get_off24(s + 1) + static_cast<uint32_t>(at);
}

void SectionBuilder::added(Operand) {
  uint8_t* s = b_.desc_at(section_);
  put_u16(s + 8, static_cast<uint16_t>(get_u16(s + 8) + 1));
}

SectionBuilder& SectionBuilder::string_field(int at, Operand source, uint8_t length) {
  uint8_t d[7] = {kSectionString};
  put_off24(d + 1, storage(at, length));
  put_u16(d + 4, source);
  d[6] = length;
  added(b_.descriptor(d));
  return *this;
}

SectionBuilder& SectionBuilder::picture_field(int at, Operand picture_source, Operand picture) {
  // The picture's width is known only when the picture lies in this area.
  const bool readable = b_.area().global == is_global(picture);
  const int width = readable ? b_.desc_at(picture)[1] : 0;
  uint8_t d[8] = {kSectionPicture};
  put_off24(d + 1, storage(at, width));
  put_u16(d + 4, picture_source);
  put_u16(d + 6, picture);
  added(b_.descriptor(d));
  return *this;
}

SectionBuilder& SectionBuilder::byte_field(int at, Operand source) {
  uint8_t d[7] = {kSectionByte};
  put_off24(d + 1, storage(at, 1));
  put_u16(d + 4, source);
  d[6] = 0;
  added(b_.descriptor(d));
  return *this;
}

SectionBuilder& SectionBuilder::string_var(int at, uint8_t length, Operand* out) {
  const Operand v = b_.string_at(storage(at, length), length);
  added(v);
  if (out) *out = v;
  return *this;
}

SectionBuilder& SectionBuilder::short_var(int at, Operand* out) {
  const Operand v = b_.short_at(storage(at, 2));
  added(v);
  if (out) *out = v;
  return *this;
}

}  // namespace tagset::report
