#include "core/memory_table.h"

#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "core/value.h"
#include "format/picture.h"

namespace tagset {

namespace {

struct Table {
  std::deque<std::vector<uint8_t>> rows;
};

// Every table's rows, by the address of its control record (areas never move).
struct MemoryTables {
  std::unordered_map<const uint8_t*, Table> tables;
};

struct Bound {
  Table* table;
  uint8_t* buffer;
  uint16_t length;
  uint8_t* control;
};

Bound bind(Operand id) {
  Area* area = nullptr;
  const uint8_t* d = rt().descriptor(id, &area);
  if (d[0] != kMemoryTable) fatal_error("", kErrReadOperand);
  uint8_t* control = area->at(get_off24(d + 8));
  auto [it, made] = rt().layer<MemoryTables>().tables.try_emplace(control);
  if (made) put_u32(control + 4, 0);  // a new run: nothing got yet
  return Bound{&it->second, area->at(get_off24(d + 1)), get_u16(d + 4), control};
}

}  // namespace

TableBuilder::TableBuilder(AreaBuilder& b) : b_(b) {
  buffer_ = static_cast<uint32_t>(b.area().data.size());
  uint8_t d[11] = {kMemoryTable};
  put_off24(d + 1, buffer_);
  table_ = b.descriptor(d);
}

Operand TableBuilder::field(uint8_t kind, uint32_t size, std::initializer_list<uint8_t> tail) {
  std::vector<uint8_t> d(7);
  d[0] = kind;
  put_off24(d.data() + 1, b_.data(size, kind == kRowString || kind == kRowPicture ? ' ' : 0));
  put_off24(d.data() + 4, buffer_);
  d.insert(d.end(), tail.begin(), tail.end());
  ++fields_;
  return b_.descriptor(d);
}

Operand TableBuilder::byte_field() { return field(kRowByte, 1, {}); }
Operand TableBuilder::short_field() { return field(kRowShort, 2, {}); }
Operand TableBuilder::long_field() { return field(kRowLong, 4, {}); }
Operand TableBuilder::decimal_field(uint8_t digits, uint8_t places) {
  return field(kRowDecimal, static_cast<uint32_t>(decimal_size(digits, places)), {digits, places});
}
Operand TableBuilder::string_field(uint8_t length) { return field(kRowString, length, {length}); }
Operand TableBuilder::picture_field(Operand picture) {
  const uint8_t* pic = b_.desc_at(picture);
  return field(kRowPicture, static_cast<uint8_t>(picture_width(pic)), {static_cast<uint8_t>(picture), static_cast<uint8_t>(picture >> 8)});
}

Operand TableBuilder::end() {
  uint8_t* d = b_.desc_at(table_);
  put_u16(d + 4, static_cast<uint16_t>(b_.area().data.size() - buffer_));
  put_u16(d + 6, fields_);
  const uint8_t control[8] = {};
  const uint32_t at = b_.data(std::span<const uint8_t>(control, 8));
  put_off24(b_.desc_at(table_) + 8, at);
  return table_;
}

void table_add(Operand id, bool at_start) {
  Bound t = bind(id);
  std::vector<uint8_t> row(t.buffer, t.buffer + t.length);
  if (at_start) {
    t.table->rows.push_front(std::move(row));
    const uint32_t last = get_u32(t.control + 4);
    if (last != 0) put_u32(t.control + 4, last + 1);  // the row last got has moved down
  } else {
    t.table->rows.push_back(std::move(row));
  }
  put_u32(t.control, static_cast<uint32_t>(t.table->rows.size()));
}

void table_get(Operand id, int32_t n) {
  Bound t = bind(id);
  set_error(kErrNone);
  if (n < 1 || static_cast<size_t>(n) > t.table->rows.size()) {
    put_u32(t.control + 4, 0);
    set_error(kErrEntryNotFound);
    return;
  }
  std::memcpy(t.buffer, t.table->rows[n - 1].data(), t.length);
  put_u32(t.control + 4, static_cast<uint32_t>(n));
}

void table_delete(Operand id) {
  Bound t = bind(id);
  set_error(kErrNone);
  const uint32_t n = get_u32(t.control + 4);
  if (n == 0 || n > t.table->rows.size()) {
    set_error(kErrEntryNotAvailable);
    return;
  }
  t.table->rows.erase(t.table->rows.begin() + (n - 1));
  put_u32(t.control, static_cast<uint32_t>(t.table->rows.size()));
  put_u32(t.control + 4, 0);
}

int32_t table_count(Operand id) { return static_cast<int32_t>(bind(id).table->rows.size()); }

void table_free(Operand id) {
  Bound t = bind(id);
  t.table->rows.clear();
  put_u32(t.control, 0);
  put_u32(t.control + 4, 0);
}

}  // namespace tagset
