// Data and key files read through a view of the whole file (platform/files.h map_view)
// where they lie on this machine's disk: a copy out of the pages every process shares,
// in place of a call to the system for every record and node. What is read so is the
// same bytes a read of the file would give at that moment, so it is read under the
// same rules (under the header lock, or into what the station keeps), and a change
// under way sees its own writes, held until it commits (files/change.h), laid over
// it. A view covers the file as it was when it was made, and is made again when a read
// lies past it (a read past the file's end goes to the file). Should
// another process cut the file short under a view, the read goes to the file instead,
// which tells that it is short. Between statements a view holds pages of the file in
// the program's memory: they are given back whenever the program waits for a key
// (release_views), with the nodes the station keeps of a local key file, and the view
// is made again when the file is next read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace tagset::files {

struct FileView {
  const uint8_t* bytes = nullptr;  // null: none made
  uint64_t size = 0;
};

// n bytes at `at` of the file `h` (on a local disk) into `out` from its view; false
// when the view cannot give them (the caller reads the file).
bool read_through_view(FileView& view, platform::Handle h, uint64_t at, size_t n, uint8_t* out);
// Asks the processor for the n bytes at `at` of the view, which will be read soon.
void prefetch_from_view(const FileView& view, uint64_t at, size_t n);
void drop_view(FileView& view);
// The views of every open data and key file, and the nodes kept of local key files:
// their pages go back to the system.
void release_views();
// Whether local files are read through views (they are unless told otherwise). A
// program that reads whole files and never waits for a key (the data tool) reads them
// from the file instead: every page a view has read stays in the program's resident
// memory until it waits, as much as the file, while the file's own reads leave them in
// the system's cache alone.
void use_views(bool on);

}  // namespace tagset::files
