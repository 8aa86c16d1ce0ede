// Reading a small file of the program's own, outside the data folder (a label
// template, the user's state), whole and at once.
#pragma once
#include <cstdint>
#include <string>

namespace tagset::platform {

enum class WholeFile : uint8_t {
  kRead,       // *out holds every byte of the file
  kNotOpened,  // there is no such file, or it may not be read
  kNotRead,    // it opened, but a read failed (a folder, an I/O error)
};

WholeFile read_whole_file(const std::string& path, std::string* out);

}  // namespace tagset::platform
