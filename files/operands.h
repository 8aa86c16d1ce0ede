// Reading the number and text operands that file statements take (record
// numbers, counts, seconds, the file name), straight from their storage.
#pragma once
#include <cstdint>
#include <string>

#include "core/operand.h"

namespace tagset::files {

int64_t operand_number(Operand id);    // whole numbers; reals truncated; text 0
std::string operand_text(Operand id);  // strings, groups and pictures as stored

}  // namespace tagset::files
