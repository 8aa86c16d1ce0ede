// Operand ids: the 16-bit names through which statements reach descriptors.
//
//   0 .. 7FFFh        descriptor at this offset in the current (local) descriptor area
//   8000h + n         descriptor at offset n of the global descriptor area
//   FFFFh (-1)        no operand: an omitted optional argument
//   FFFEh (-2)        the most recent long-integer intermediate
//   FFFDh (-3)        the most recent real intermediate
//   FFFCh (-4)        the most recent string intermediate
#pragma once
#include <cstdint>

namespace tagset {

using Operand = uint16_t;

inline constexpr Operand kOmitted = 0xFFFF;
inline constexpr Operand kLongResult = 0xFFFE;
inline constexpr Operand kRealResult = 0xFFFD;
inline constexpr Operand kStringResult = 0xFFFC;
inline constexpr Operand kGlobalBase = 0x8000;

inline constexpr bool is_intermediate(Operand id) { return id >= kStringResult && id <= kLongResult; }
inline constexpr bool is_global(Operand id) { return id >= kGlobalBase && id < kStringResult; }
inline constexpr Operand global_id(uint32_t offset) { return static_cast<Operand>(kGlobalBase + offset); }

}  // namespace tagset
