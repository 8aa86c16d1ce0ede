// The layer's reach into the run: the file system, the table of declared files, and
// the core's table of open files (what a fatal-error report lists).
#include "core/open_files.h"
#include "core/runtime.h"
#include "files/internal.h"

namespace tagset::files {


platform::FileSystem& fs() { return *rt().platform().files; }
FileTable& table() { return rt().layer<FileTable>(); }

void register_open(platform::Handle h, OpenKind kind, const std::string& path, uint8_t flags) {
  OpenFile f;
  f.handle = h;
  f.kind = kind == OpenKind::kFile    ? "FILE"
           : kind == OpenKind::kKey   ? "KEY"
           : kind == OpenKind::kIndex ? "INDX"
                                      : "OTHR";
  f.path = path;
  f.data_file = kind == OpenKind::kFile;
  f.flags = flags;
  f.owner = &table();
  register_open_file(f);
}
void unregister_open(platform::Handle h) { unregister_open_file(h); }
const std::string* open_file_name(platform::Handle h) {
  const OpenFile* f = find_open_file(h);
  return f ? &f->path : nullptr;
}
bool open_file_named(const std::string& path) { return find_open_file_by_path(path) != nullptr; }
void note_header_lock(platform::Handle h, bool locked) {
  if (OpenFile* f = find_open_file(h)) f->locked = locked;
}

}  // namespace tagset::files
