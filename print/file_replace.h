// Writes a whole file anew so that no reader ever sees half of it: the bytes go to a
// temporary file beside it, which then takes the file's place by rename.
#pragma once
#include <string>
#include <string_view>

namespace tagset::print {

// A temporary file beside `path`, open for writing: its descriptor, or -1 with
// *error set (the folder cannot be written, ...). *temp receives its name.
int open_beside(const std::string& path, std::string* temp, std::string* error);

// Writes `bytes` to the open temporary file `fd`, syncs and closes it, and renames it
// to `path`. On failure the temporary file is removed and `path` is untouched.
bool finish_beside(int fd, const std::string& temp, const std::string& path, std::string_view bytes,
                   std::string* error);

// Both in one.
bool replace_file(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace tagset::print
