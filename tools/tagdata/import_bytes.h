// The bytes of a file to import, read in bounded memory: a file is an address book
// only as long as its lines are lines, so a line longer than any row or card holds
// (a file of zero bytes, /dev/zero, a 2 GB line) ends the reading with a message,
// as does a file larger than an address book can be. Devices, FIFOs and standard
// input are read as they come.
#pragma once
#include <cstddef>
#include <string>

namespace tagset::tagdata {

// The longest line the import reads: a card's photo that its writer did not fold is
// the longest line an address book holds.
inline constexpr size_t kMostLineBytes = size_t{16} << 20;
// The largest file: some hundred thousand cards with their photos.
inline constexpr size_t kMostFileBytes = size_t{512} << 20;

// Reads `path` into `bytes`; false with the reason in `problem` ("cannot read ...:
// No such file or directory", "line 1 is longer than 16 MiB: ...").
bool read_import_bytes(const std::string& path, std::string* bytes, std::string* problem);

}  // namespace tagset::tagdata
