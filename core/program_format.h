// Byte layouts of the procedure table (at the start of the global area) and of the
// first descriptors of a procedure's area. Words little-endian; off24 is a 3-byte
// offset into the area's data.
//
// Global area, procedure table:
//   kind 0 program header  5 bytes: +1 u16 operand id of the main procedure's entry
//   kind 1 module          8 bytes: +1 u8 procedure count, +2 0, +3 off24 of the 17-byte
//                                   file-name record (NUL-padded), +6 u16 FFFFh
//   kind 7 table entry     8 bytes: +1 u16 FFFFh, +3 off24 of the 32-byte record,
//                                   +6 u16 operand id of its module
//   32-byte record (data):  +0 name (20 bytes, NUL-padded), +20 u16 code reference
//                           (index of the C++ function), +22 10 bytes 0
// Procedure area:
//   kind 4 (5 for a function) 7 + 2n bytes, the first descriptor: +1 u16 table entry id,
//                           +3 u8 n parameters, +4 off24 of n passed flags (FFFFFFh
//                           when n = 0), +7 n u16 operand ids of the parameters
//   kind 20 reference parameter 5 bytes: +1 required kind (0 any), +2 off24 of its
//                           16-byte binding cell: +0 u32 index of the bound area
//                           (FFFFFFFFh when not passed), +4 u32 descriptor offset in it
#pragma once

namespace tagset::prog {

// Program header.
inline constexpr int kMainEntry = 1, kProgramHeaderSize = 5;
// Module.
inline constexpr int kModuleCount = 1, kModuleName = 3, kModuleUnused = 6, kModuleSize = 8;
inline constexpr int kModuleNameSize = 17;
// Table entry and its record.
inline constexpr int kEntryUnused = 1, kEntryRecord = 3, kEntryModule = 6, kEntrySize = 8;
inline constexpr int kRecordName = 0, kRecordCode = 20, kRecordNameSize = 20, kRecordSize = 32;
// Procedure header.
inline constexpr int kProcEntry = 1, kProcParamCount = 3, kProcPassedFlags = 4, kProcParams = 7;
// Offset of parameter `i` (from 0) in a procedure header.
constexpr int param_at(int i) { return kProcParams + 2 * i; }
// Reference parameter and its binding cell.
inline constexpr int kRefRequiredKind = 1, kRefCell = 2, kRefParamSize = 5;
inline constexpr int kCellArea = 0, kCellOffset = 4, kCellSize = 16;

}  // namespace tagset::prog
