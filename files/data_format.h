// The data file's on-disk header and descriptor sizes, with their byte codec.
//
// File header (85 bytes, little-endian):
//   0  2  signature "D3"            37 12 record_name
//   2  2  attributes                49 12 memo_name
//   4  1  key_count                 61  3 file_prefix
//   5  4  record_slots              64  3 record_prefix
//   9  4  deleted_count             67  2 memo_length
//  13  2  field_count               69  2 memo_extra
//  15  2  picture_count             71  4 transaction_mark (written 0)
//  17  2  array_count               75  4 change_time
//  19  2  record_length (data + 5)  79  4 change_date
//  21  4  data_offset               83  2 header_checksum
//  25  4  last_live_record
//  29  4  first_live_record
//  33  4  free_chain_head
// Then 27-byte field descriptors, per key a 19-byte key descriptor and its 6-byte
// component descriptors, then pictures and arrays, then the records: a 5-byte prefix
// (status byte, 4-byte link) and the record data.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tagset::files {

inline constexpr size_t kHeaderSize = 85;
inline constexpr size_t kFieldDescSize = 27;
inline constexpr size_t kKeyDescSize = 19;
inline constexpr size_t kComponentDescSize = 6;
inline constexpr size_t kPrefixSize = 5;

// Attribute bits.
inline constexpr uint16_t kAttrLocked = 0x01;
inline constexpr uint16_t kAttrOwner = 0x02;
inline constexpr uint16_t kAttrEncrypted = 0x04;
inline constexpr uint16_t kAttrMemo = 0x08;
inline constexpr uint16_t kAttrForeign = 0x10;
inline constexpr uint16_t kAttrReclaim = 0x20;
inline constexpr uint16_t kAttrCreate = 0x80;

// Record status bits.
inline constexpr uint8_t kStatusAdded = 0x01;
inline constexpr uint8_t kStatusRewritten = 0x04;
inline constexpr uint8_t kStatusDeleted = 0x10;
inline constexpr uint8_t kStatusHeld = 0x40;
// A station that marks record n held also holds a shared lock on byte
// kHoldLockAt + n of the data file (far beyond any data), which the system gives up
// when the station ends in any way: a hold mark whose lock no one holds was left by
// a station that is gone.
inline constexpr uint64_t kHoldLockAt = uint64_t{1} << 62;
// Every station that has the data file open shared holds a shared lock on byte
// kOpenLockAt. One that finds another's there when it opens the file knows that the
// machine has not stopped since that station opened it (and replayed the journal
// then), so it need only finish a change left half done; and one that closes the
// file leaves the checkpoint to the last station out.
inline constexpr uint64_t kOpenLockAt = kHoldLockAt - 1;
// Held whole by a station for the moments of its open, so that two opening at once
// never both find the file open by none.
inline constexpr uint64_t kOpeningLockAt = kHoldLockAt - 2;

// Field type codes of field and component descriptors.
inline constexpr uint8_t kTypeString = 3;
inline constexpr uint8_t kTypeByte = 4;
inline constexpr uint8_t kTypeShort = 6;
inline constexpr uint8_t kTypeLong = 7;
inline constexpr uint8_t kTypeDecimal = 8;
inline constexpr uint8_t kTypeReal = 9;
inline constexpr uint8_t kTypeGroup = 10;
inline constexpr uint8_t kTypePicture = 11;

struct DataHeader {
  uint16_t attributes = 0;
  uint8_t key_count = 0;
  uint32_t record_slots = 0, deleted_count = 0;
  uint16_t field_count = 0, picture_count = 0, array_count = 0, record_length = 0;
  uint32_t data_offset = 0, last_live = 0, first_live = 0, free_head = 0;
  std::string record_name = std::string(12, ' '), memo_name = std::string(12, ' ');
  std::string file_prefix = "   ", record_prefix = "   ";
  uint16_t memo_length = 0, memo_extra = 0;
  uint32_t transaction_mark = 0, change_time = 0, change_date = 0;
  uint16_t checksum = 0;
  bool signature_ok = true;

  std::array<uint8_t, kHeaderSize> encode() const;  // transaction_mark written as 0
  static DataHeader decode(const uint8_t* b);
  // change_time with the low byte of change_date in its top byte.
  uint32_t stamp() const { return (change_time & 0xFFFFFF) | ((change_date & 0xFF) << 24); }
};

}  // namespace tagset::files
