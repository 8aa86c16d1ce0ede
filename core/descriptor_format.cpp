#include "core/descriptor_format.h"

#include "platform/bytes.h"

namespace tagset {

size_t descriptor_size(const uint8_t* d) {
  const uint8_t kind = d[0];
  const bool has_text = (d[1] & 0x20) != 0;  // screen entries: flag 0x20 carries a text
  switch (kind) {
    case kProgramHeader: return 5;
    case kModule: return 8;
    case kProcedureHeader:
    case kFunctionHeader: return 7 + 2u * d[3];
    case kProcedureEntry: return 8;
    case kRepeatGroup: return 19;
    case kMenuItem: return has_text ? 23 : 20;
    case kTextEntry: return has_text ? 13 : 10;
    case kDisplayField: return 11;
    case kByteConst: return 2;
    case kShortConst: return 3;
    case kLongConst: return 5;
    case kRealConst:
    case kRealConst2: return 9;
    case kStringConst: return 2u + d[1];
    case kPicture: return (get_u16(d + 2) & 7) <= 4 ? 25 + 2u * d[1] : 25;
    case kRefParam: return 5;
    case kGroup: return 8;
    case kByteVar:
    case kShortVar:
    case kLongVar:
    case kRealVar: return 4;
    case kDecimalVar: return 6;
    case kStringVar: return 5;
    case kPictureVar: return 6;
    case kRowGroup: return 11;
    case kRowByte:
    case kRowShort:
    case kRowLong:
    case kRowReal: return 7;
    case kRowDecimal: return 9;
    case kRowString: return 8;
    case kRowPicture: return 9;
    case kFile: return 12;
    case kKey: return 10 + 2u * d[8];
    case kMemoryTable: return 11;
    case kReport: return 15;
    case kSection: return 12;
    case kSectionByte:
    case kSectionString: return 7;
    case kSectionPicture: return 8;
    case kScreenHeader: return 16;
    case kEntryField: return 19;
    case kMenuField: return 21;
    case kPauseField: return 19;
    case kPointField: return 21;
    case kColourArea: return 11;
    default: return 0;
  }
}

bool is_writable_kind(uint8_t kind) {
  return (kind >= kMenuItem && kind <= kDisplayField) || (kind >= kRefParam && kind <= kRowPicture) ||
         kind == kMemoryTable || (kind >= kSectionByte && kind <= kSectionPicture);
}

bool is_readable_kind(uint8_t kind) {
  return is_writable_kind(kind) || (kind >= kByteConst && kind <= kPicture);
}

}  // namespace tagset
