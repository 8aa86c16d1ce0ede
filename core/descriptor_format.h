// Descriptor kinds and sizes. A descriptor is a record in a descriptor area whose
// first byte is its kind; its size follows from the kind (and, for a few kinds,
// from a count or flag inside it), which lets the runtime step from one to the next.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagset {

enum Kind : uint8_t {
  kProgramHeader = 0,    // 5: +1 operand id of the main procedure's table entry
  kModule = 1,           // 8: +1 procedure count, +2 0, +3 offset of 17-byte file name, +6 -1
  kProcedureHeader = 4,  // 7+2n: +1 table entry id, +3 n params, +4 passed flags offset, +7 ids
  kFunctionHeader = 5,   // as kind 4, for a procedure returning a value
  kProcedureEntry = 7,   // 8: +1 -1, +3 offset of 32-byte record (name 20, code ref 2, 10 zeros), +6 module id
  kRepeatGroup = 9,      // screen: 19
  kMenuItem = 10,        // screen: 20, or 23 with text              (R W)
  kTextEntry = 11,       // screen: 10, or 13 with text              (R W)
  kDisplayField = 12,    // screen: 11                               (R W)
  kByteConst = 13,       // 2: +1 value                              (R)
  kShortConst = 14,      // 3: +1 value                              (R)
  kLongConst = 15,       // 5: +1 value                              (R)
  kRealConst = 16,       // 9: +1 the 8-byte real                    (R)
  kRealConst2 = 17,      // 9: as kind 16                            (R)
  kStringConst = 18,     // 2+len: +1 length, +2 characters          (R)
  kPicture = 19,         // 25, +2 x width for kinds 0-4             (R)
  kRefParam = 20,        // 5: +1 required kind, +2 binding cell offset (R W)
  kGroup = 21,           // 8: +1 offset, +4 length, +6 field count; fields follow (R W)
  kByteVar = 22,         // 4: +1 offset                             (R W)
  kShortVar = 23,        // 4                                        (R W)
  kLongVar = 24,         // 4                                        (R W)
  kRealVar = 25,         // 4                                        (R W)
  kDecimalVar = 26,      // 6: +1 offset, +4 digits, +5 places       (R W)
  kStringVar = 27,       // 5: +1 offset, +4 length                  (R W)
  kPictureVar = 28,      // 6: +1 offset, +4 picture id              (R W)
  kRowGroup = 29,        // memory-table row fields: kinds 21-28 with 3 more bytes
  kRowByte = 30,         //   after the offset (the row buffer's offset in the area)
  kRowShort = 31,
  kRowLong = 32,
  kRowReal = 33,
  kRowDecimal = 34,
  kRowString = 35,
  kRowPicture = 36,
  kFile = 37,            // 12: files layer
  kKey = 39,             // 10+2n: files layer
  kMemoryTable = 43,     // 11: +1 row buffer offset, +4 row length, +6 field count, +8 control offset
  kReport = 44,          // 15: report layer
  kSection = 45,         // 12: report layer
  kSectionByte = 46,     // 7: +1 storage, +4 source id               (R W)
  kSectionString = 47,   // 7: +1 storage, +4 source id, +6 length    (R W)
  kSectionPicture = 48,  // 8: +1 storage, +4 source id, +6 picture id (R W)
  kScreenHeader = 49,    // 16
  kEntryField = 50,      // 19
  kMenuField = 51,       // 21
  kPauseField = 52,      // 19
  kPointField = 53,      // 21
  kColourArea = 54,      // 11
  kEndOfArea = 57,       // a kind of 57 or more ends a walk through an area
};

// Where the runtime finds the value of a readable screen entry (the rest of the entries'
// layout is the screen layer's, screen/screen_format.h): a menu item's and a text
// entry's stored length, a display field's picture operand.
inline constexpr int kItemLength = 19, kTextLength = 9, kDispPicture = 9;

// Size in bytes of the descriptor at `d`, or 0 for a kind that has no known size.
size_t descriptor_size(const uint8_t* d);

// True for kinds whose value may be read / assigned (the R and W columns).
bool is_readable_kind(uint8_t kind);
bool is_writable_kind(uint8_t kind);

}  // namespace tagset
