// AreaBuilder: declares descriptors and their storage in an area, returning the
// operand ids by which procedures name them. Layers above the core add their own
// declarations (screens, files, reports) on top of descriptor() and data().
//
//   AreaBuilder b(area);
//   Operand count = b.short_var();
//   Operand title = b.string_const("CATEGORY LIST");
//   Operand rec = b.begin_group();  b.string_var(30);  b.short_var();  b.end_group(rec);
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/area.h"
#include "core/operand.h"

namespace tagset {

class AreaBuilder {
 public:
  explicit AreaBuilder(Area& area) : area_(area) {}

  Area& area() { return area_; }
  // The operand id of the descriptor at `offset` of this area.
  Operand id(uint32_t offset) const { return area_.global ? global_id(offset) : static_cast<Operand>(offset); }
  uint32_t offset(Operand id) const { return area_.global ? id - kGlobalBase : id; }
  uint8_t* desc_at(Operand id) { return area_.desc.data() + offset(id); }

  // Appends a descriptor and returns its id.
  Operand descriptor(std::span<const uint8_t> bytes);
  Operand descriptor(std::initializer_list<uint8_t> bytes) {
    return descriptor(std::span<const uint8_t>(bytes.begin(), bytes.size()));
  }
  // Reserves `n` bytes of data (filled with `fill`) and returns their offset.
  uint32_t data(size_t n, uint8_t fill = 0);
  uint32_t data(std::span<const uint8_t> bytes);
  uint32_t data_text(std::string_view text);

  // Constants.
  Operand short_const(int16_t v);
  Operand long_const(int32_t v);
  Operand string_const(std::string_view v);
  // A picture descriptor (bytes made by the picture builders of report/format).
  Operand picture(std::span<const uint8_t> bytes);

  // Variables: blank or zero unless an initial value is given.
  Operand byte_var(uint8_t init = 0);
  Operand short_var(int16_t init = 0);
  Operand long_var(int32_t init = 0);
  Operand real_var(double init = 0);
  Operand decimal_var(uint8_t digits, uint8_t places);
  Operand string_var(uint8_t length, std::string_view init = "");
  // A variable whose storage is already reserved (for fields placed in images or buffers).
  Operand short_at(uint32_t offset);
  Operand decimal_at(uint32_t offset, uint8_t digits, uint8_t places);
  Operand string_at(uint32_t offset, uint8_t length);

  // A group: its descriptor, then every field (nested groups included) declared
  // until end_group. Its storage is the fields' storage, which must be contiguous.
  Operand begin_group();
  void end_group(Operand group);

 private:
  Operand var(uint8_t kind, uint32_t offset, std::initializer_list<uint8_t> tail);
  Area& area_;
  std::vector<Operand> open_groups_;
};

}  // namespace tagset
