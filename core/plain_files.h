// Whole-file helpers for the runtime's own small files (OPTIONS.CTL, TRELVON.DMP):
// through the run's file system, or the machine's own where the run was given none.
// Failures are quiet: both files are best effort.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagset {

// Reads up to `n` bytes from the start of `path`; false when it cannot be opened.
bool read_file_start(const std::string& path, size_t n, std::vector<uint8_t>& out);
// Appends `bytes` to `path`, creating it when missing; false when that fails.
bool append_to_file(const std::string& path, std::string_view bytes);

}  // namespace tagset
