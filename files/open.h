// Opening and closing a file's data and key files (shared by the statements).
#pragma once
#include <cstdint>
#include <string_view>

#include "files/file_control.h"

namespace tagset::files {

// Opens shared or alone; kErrNone, kErrFileOpenedReadOnly or the error of a failed open.
// Header, descriptor and key declaration faults are raised.
uint16_t open_file(FileControl& fc, bool shared, bool with_keys);
// The automatic open of SET, GET, ADD, HOLD, ...: alone, every error but kErrFileOpenedReadOnly raised.
void auto_open(FileControl& fc, std::string_view text);
void close_file(FileControl& fc);
// Opens one key file in the data file's mode; kErrNone, kErrRebuildKeys,
// kErrDataFileDoesNotMatchProgram, kErrInvalidKeyFile or a DOS error.
uint16_t open_key_file(FileControl& fc, KeyControl& k);

}  // namespace tagset::files
