// The message table of error codes 0 to 72 (codes 0 and 28 have the empty text).
#pragma once
#include <cstdint>
#include <string_view>

#include "format/error_codes.h"

namespace tagset {

// The table text for `code`; "UNKNOWN ERROR" for codes above kErrRunTimeHalt
// (kErrCustomMessage is handled by error_text in core/errors.h).
std::string_view error_message(uint16_t code);

}  // namespace tagset
