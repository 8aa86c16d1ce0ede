// Memory tables: ordered rows of a declared layout, kept by the runtime, moved
// to and from the table's row buffer. The browse lists keep one page in one.
//
//   TableBuilder t(b);                 // b: the procedure's AreaBuilder
//   Operand name = t.string_field(30);
//   Operand pos = t.long_field();
//   Operand page = t.end();
//   put(name, "SMITH");  table_add(page);  table_get(page, 1);
//
// Memory table (kind 43, 11 bytes): +1 off24 row buffer, +4 u16 row length,
//   +6 u16 number of row fields (they follow), +8 off24 control record.
// Row field (kinds 29-36): +1 off24 field storage, +4 off24 row buffer, then the
//   variable's own bytes (kinds 21-28 from +4 on) from +7.
// Control record (data, 8 bytes): u32 row count, u32 the row last got (0 none).
// The rows themselves are kept by the runtime.
#pragma once
#include <cstdint>

#include "core/area_builder.h"
#include "core/operand.h"

namespace tagset {

class TableBuilder {
 public:
  explicit TableBuilder(AreaBuilder& b);
  Operand byte_field();
  Operand short_field();
  Operand long_field();
  Operand decimal_field(uint8_t digits, uint8_t places);
  Operand string_field(uint8_t length);
  Operand picture_field(Operand picture);
  // Closes the layout; returns the table's operand id.
  Operand end();

 private:
  Operand field(uint8_t kind, uint32_t size, std::initializer_list<uint8_t> tail);
  AreaBuilder& b_;
  Operand table_;
  uint32_t buffer_;
  uint16_t fields_ = 0;
};

// Adds the row buffer as a new row at the end, or as row 1.
void table_add(Operand table, bool at_start = false);
// Copies row n (from 1) into the row buffer. Outside 1..count: error 30, nothing
// changes, and a following delete finds no row.
void table_get(Operand table, int32_t n);
// Deletes the row last got; error 31 when there is none.
void table_delete(Operand table);
int32_t table_count(Operand table);
void table_free(Operand table);

}  // namespace tagset
