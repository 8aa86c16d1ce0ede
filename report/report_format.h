// Report layouts: read-only views over report and section descriptors in an area,
// and their control blocks.
//
// Report descriptor (kind 44, 15 bytes)        Report control block (4 bytes)
//   +0  1  kind 44                               +0  2  output handle: -1 closed,
//   +1  2  line variable id, or -1                      4 standard printer, 5.. files
//   +3  2  page variable id, or -1               +2  2  body lines since the last header
//   +5  2  device expression id, or -1           initial bytes FF FF 00 00
//   +7  1  page length in body lines, 0 = none
//   +8  2  page header section id, or -1
//   +10 2  page footer section id, or -1
//   +12 3  storage of the control block
//
// Section descriptor (kind 45, 12 bytes), its fields following it in order
//   +0  1  kind 45
//   +1  3  storage of the text image
//   +4  2  owning report id, or -1 for a standalone section
//   +6  2  printer lines in the image (its line feeds)
//   +8  2  number of fields
//   +10 2  image length in bytes
//
// Section fields (their storage lies inside the image)
//   46  7  +1 storage, +4 source id                  the value as one byte
//   47  7  +1 storage, +4 source id, +6 length (1)   the value as text, cut or padded
//   48  8  +1 storage, +4 source id, +6 picture id   the value through the picture
//   20..28 memory variables placed in the image: never filled by printing
#pragma once
#include <cstdint>

#include "core/area.h"
#include "platform/bytes.h"
#include "core/operand.h"

namespace tagset::report {

inline constexpr int16_t kClosed = -1;
inline constexpr int16_t kPrinterHandle = 4;
inline constexpr uint8_t kReportSize = 15;
inline constexpr uint8_t kSectionSize = 12;
inline constexpr uint8_t kControlBlockSize = 4;

// The operand id of the descriptor at `d` in `area`.
inline Operand id_in(const Area& area, const uint8_t* d) {
  const uint32_t offset = static_cast<uint32_t>(d - area.desc.data());
  return area.global ? global_id(offset) : static_cast<Operand>(offset);
}

struct ReportView {
  const uint8_t* d = nullptr;
  Area* area = nullptr;

  Operand line_var() const { return get_u16(d + 1); }
  Operand page_var() const { return get_u16(d + 3); }
  Operand device() const { return get_u16(d + 5); }
  int page_length() const { return d[7]; }
  Operand header() const { return get_u16(d + 8); }
  Operand footer() const { return get_u16(d + 10); }

  uint8_t* control() const { return area->at(get_off24(d + 12)); }
  int16_t handle() const { return get_i16(control()); }
  void set_handle(int16_t h) const { put_u16(control(), static_cast<uint16_t>(h)); }
  bool is_open() const { return handle() != kClosed; }
  int body_lines() const { return get_u16(control() + 2); }
  void set_body_lines(int n) const { put_u16(control() + 2, static_cast<uint16_t>(n)); }
};

struct SectionView {
  const uint8_t* d = nullptr;
  Area* area = nullptr;

  uint8_t* image() const { return area->at(get_off24(d + 1)); }
  Operand report() const { return get_u16(d + 4); }
  int lines() const { return get_u16(d + 6); }
  int field_count() const { return get_u16(d + 8); }
  int image_length() const { return get_u16(d + 10); }
  const uint8_t* first_field() const { return d + kSectionSize; }
};

}  // namespace tagset::report
