// Byte layouts of screen descriptors: the screen header (kind 49) and the entries
// that follow it. All words little-endian; operands are 16-bit ids, FFFFh = none.
//
// Screen header, 16 bytes                 Entry prefix (every entry kind)
//  +0  kind 49                             +0  kind
//  +1  u16 header flags                    +1  u16 entry flags
//  +3  screen colour                       +3  colour as designed
//  +4  0                                   +4  effective attribute (set at open)
//  +5  height (0 = full screen)            +5  row, from 1, relative to the origin
//  +6  width (0 = 80)                      +6  column, from 1
//  +7  operand: top row, or -1             +7  operand of the repeat group, or -1
//  +9  operand: left column, or -1
//  +11 operand: help topic, or -1
//  +13 border colour (FFh = unchanged)
//  +14 u16 entry count
//
// Entry kinds after the prefix:
//  54 colour area   11     +9 height, +10 width
//  11 text entry    10/13  +9 stored length; flag 0x20: +10 3-byte text offset
//  10 menu item     20/23  +9 selected colour, +10 effective selected, +11 help topic,
//                          +13, +15 -1, +17 choice key operand, +19 stored length,
//                          flag 0x20: +20 3-byte text offset
//  12 display field 11     +9 picture operand
//   9 repeat group  19     +7 rows down, +8 columns across, +9 row step, +10 column step,
//                          +11 index variable, +13 first field, +15 last field, +17 1..3
//  50 entry field   19     +9 selected colour, +10 effective selected, +11 help topic,
//                          +13 picture (-1 = placeholder), +15 go-back field, +17 variable
//  51 menu field    21     as 50, +19 u16 item count (the items follow it)
//  52 pause field   19     as 50; +17 the text variable it shows
//  53 point field   21     as 50; +19 bar height, +20 bar width
#pragma once
#include <cstdint>

#include "core/descriptor_format.h"

namespace tagset::screen {

// Header offsets and flags.
inline constexpr int kHdrFlags = 1, kHdrColour = 3, kHdrHeight = 5, kHdrWidth = 6, kHdrRow = 7, kHdrCol = 9,
                     kHdrHelp = 11, kHdrBorder = 13, kHdrCount = 14, kHeaderSize = 16;
inline constexpr uint16_t kScrCurrentColour = 0x0001, kScrBlink = 0x0002, kScrReverse = 0x0004, kScrBright = 0x0008,
                          kScrOverlay = 0x0010, kScrStandard = 0x0040, kScrSaveAll = 0x8000;

// Entry prefix offsets.
inline constexpr int kEntFlags = 1, kEntColour = 3, kEntAttr = 4, kEntRow = 5, kEntCol = 6, kEntGroup = 7;
// Input fields and menu items.
inline constexpr int kEntSelColour = 9, kEntSelAttr = 10, kEntHelp = 11;
inline constexpr int kFldPicture = 13, kFldBack = 15, kFldVar = 17, kFldItems = 19, kPtHeight = 19, kPtWidth = 20;
inline constexpr int kItemKey = 17, kItemText = 20;
inline constexpr int kTextOffset = 10;
// The offsets of the stored lengths and of the display picture, which the runtime reads too.
using tagset::kDispPicture;
using tagset::kItemLength;
using tagset::kTextLength;
inline constexpr int kAreaHeight = 9, kAreaWidth = 10;
inline constexpr int kGrpRows = 7, kGrpCols = 8, kGrpRowStep = 9, kGrpColStep = 10, kGrpIndex = 11, kGrpFirst = 13,
                     kGrpLast = 15, kGrpMode = 17;

// Entry flags.
inline constexpr uint16_t kFlagUnder = 0x01, kFlagBlink = 0x02, kFlagReverse = 0x04, kFlagBright = 0x08,
                          kFlagText = 0x20, kFlagSelReverse = 0x40, kFlagRle = 0x80;
// Field options. Two bits mean one thing on an entry field and another on a point or
// menu field, so two names share each value:
//   0x0100  kOptRequired on an entry field, kOptWrap on a point or menu field;
//   0x1000  kOptAutoSkip on an entry field, kOptChooseAtOnce on a menu field.
inline constexpr uint16_t kOptRequired = 0x0100, kOptWrap = kOptRequired, kOptUpper = 0x0200, kOptLeftJustify = 0x0400,
                          kOptNumLock = 0x0800, kOptAutoSkip = 0x1000, kOptChooseAtOnce = kOptAutoSkip,
                          kOptOverwrite = 0x2000, kOptInsert = 0x4000;

}  // namespace tagset::screen
