// Report outputs: the standard printer (handle 4) and report files (handles 5 up).
// Writes that fail set the error code (and the last DOS error) and return false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tagset::report {

// One write: DOS error 6 for handle -1 or an unknown handle, the DOS error of a
// failed write, 5 when fewer bytes were written than asked. The printer's device
// errors go through the critical-error dialog first.
bool write_output(int16_t handle, const uint8_t* bytes, size_t length);
inline bool write_output(int16_t handle, std::string_view text) {
  return write_output(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Opens the output named by a device text (already cut of trailing blanks): "+name"
// appends to an existing file, otherwise (or when that fails) the file is created.
// Returns the handle to store in the report's control block; when the file cannot
// be made, or is open already (51), the standard printer with the error code set.
int16_t open_file_output(std::string_view device, uint8_t* control);
void close_file_output(int16_t handle);
// Closes every report file at once (no footers); their reports become closed.
void close_all_report_files();

}  // namespace tagset::report
