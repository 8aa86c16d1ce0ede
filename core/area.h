// Area: a procedure's descriptor area and data area.
// Descriptors name their storage by 3-byte offsets into the data area. Areas are
// built once, before the program runs, and never grow afterwards, so pointers into
// them stay valid for the whole run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tagset {

struct Area {
  std::string name;            // the procedure's name (or "GLOBAL")
  bool global = false;         // the main module's areas
  std::vector<uint8_t> desc{};  // descriptor area
  std::vector<uint8_t> data{};  // data area (variables, texts, images, control blocks)

  uint8_t* at(uint32_t data_offset) { return data.data() + data_offset; }
  const uint8_t* descriptor(uint32_t desc_offset) const { return desc.data() + desc_offset; }
};

}  // namespace tagset
