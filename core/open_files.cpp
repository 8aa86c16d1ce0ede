#include "core/open_files.h"

#include <algorithm>

#include "core/runtime.h"

namespace tagset {

namespace {
struct OpenFileTable {
  std::vector<OpenFile> files;
};
std::vector<OpenFile>& table() { return rt().layer<OpenFileTable>().files; }
}  // namespace

void register_open_file(OpenFile file) {
  if (file.owner == nullptr) file.kind = "OTHR";
  if (OpenFile* same = find_open_file(file.handle)) {
    *same = std::move(file);
    return;
  }
  table().push_back(std::move(file));
}

void unregister_open_file(int handle) {
  std::erase_if(table(), [handle](const OpenFile& f) { return f.handle == handle; });
}

OpenFile* find_open_file(int handle) {
  if (handle < 0) return nullptr;
  for (auto& f : table())
    if (f.handle == handle) return &f;
  return nullptr;
}

OpenFile* find_open_file_by_path(std::string_view full_path) {
  for (auto& f : table())
    if (f.path == full_path) return &f;
  return nullptr;
}

const std::vector<OpenFile>& open_file_table() { return table(); }

std::string open_file_flags(const OpenFile& file) {
  if (!file.data_file) return "   ";
  std::string s = "   ";
  // The access flags are bit 0 (opened alone) and bit 2 (shared).
  s[0] = (file.flags & 0x01) ? 'O' : (file.flags & 0x04) ? 'S' : 'C';
  if (file.locked) s[1] = 'L';
  if (file.flags & 0x80) s[2] = 'R';
  return s;
}

}  // namespace tagset
