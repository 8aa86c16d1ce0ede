// Reading a small file of the program's own, outside the data folder (a label
// template, the user's state), whole and at once. Only a plain file is read, and only
// up to what such a file can hold: a FIFO, a device (/dev/zero) or a file grown past
// `limit` is not read at all, so that nothing makes the program wait or fill its
// memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tagset::platform {

enum class WholeFile : uint8_t {
  kRead,       // *out holds every byte of the file
  kNotOpened,  // there is no such file, it may not be read, or (kRefuse) it is a link
  kNotRead,    // it opened, but it is no plain file, is larger than the limit, or a read failed
};

// kFollow: a file the user named, through any links; kRefuse: a file of the
// program's own, whose name is never followed.
enum class Links : uint8_t { kFollow, kRefuse };

WholeFile read_whole_file(const std::string& path, std::string* out, size_t limit, Links links);

}  // namespace tagset::platform
