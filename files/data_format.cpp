#include "files/data_format.h"

#include <cstring>

#include "platform/bytes.h"

namespace tagset::files {

namespace {
void put_text(uint8_t* p, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}
std::string get_text(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
}  // namespace

std::array<uint8_t, kHeaderSize> DataHeader::encode() const {
  std::array<uint8_t, kHeaderSize> b{};
  b[0] = 'D';
  b[1] = '3';
  put_u16(&b[2], attributes);
  b[4] = key_count;
  put_u32(&b[5], record_slots);
  put_u32(&b[9], deleted_count);
  put_u16(&b[13], field_count);
  put_u16(&b[15], picture_count);
  put_u16(&b[17], array_count);
  put_u16(&b[19], record_length);
  put_u32(&b[21], data_offset);
  put_u32(&b[25], last_live);
  put_u32(&b[29], first_live);
  put_u32(&b[33], free_head);
  put_text(&b[37], record_name, 12);
  put_text(&b[49], memo_name, 12);
  put_text(&b[61], file_prefix, 3);
  put_text(&b[64], record_prefix, 3);
  put_u16(&b[67], memo_length);
  put_u16(&b[69], memo_extra);
  put_u32(&b[71], 0);
  put_u32(&b[75], change_time);
  put_u32(&b[79], change_date);
  put_u16(&b[83], checksum);
  return b;
}

DataHeader DataHeader::decode(const uint8_t* b) {
  DataHeader h;
  h.signature_ok = b[0] == 'D' && b[1] == '3';
  h.attributes = get_u16(b + 2);
  h.key_count = b[4];
  h.record_slots = get_u32(b + 5);
  h.deleted_count = get_u32(b + 9);
  h.field_count = get_u16(b + 13);
  h.picture_count = get_u16(b + 15);
  h.array_count = get_u16(b + 17);
  h.record_length = get_u16(b + 19);
  h.data_offset = get_u32(b + 21);
  h.last_live = get_u32(b + 25);
  h.first_live = get_u32(b + 29);
  h.free_head = get_u32(b + 33);
  h.record_name = get_text(b + 37, 12);
  h.memo_name = get_text(b + 49, 12);
  h.file_prefix = get_text(b + 61, 3);
  h.record_prefix = get_text(b + 64, 3);
  h.memo_length = get_u16(b + 67);
  h.memo_extra = get_u16(b + 69);
  h.transaction_mark = get_u32(b + 71);
  h.change_time = get_u32(b + 75);
  h.change_date = get_u32(b + 79);
  h.checksum = get_u16(b + 83);
  return h;
}

}  // namespace tagset::files
