#include "files/file_view.h"

#include <cstring>

#include "files/change.h"
#include "files/internal.h"
#include "platform/free_memory.h"

namespace tagset::files {

namespace {

constexpr size_t kTrimFrom = 256 * 1024;

// A view of the whole file as it is now; false when it does not reach `end`.
bool make_view(FileView& view, platform::Handle h, uint64_t end) {
  drop_view(view);
  uint64_t size = 0;
  if (fs().size(h, &size) != platform::dos::kOk || size < end || size > SIZE_MAX) return false;
  view.bytes = fs().map_view(h, static_cast<size_t>(size));
  if (view.bytes == nullptr) return false;
  view.size = size;
  return true;
}

}  // namespace

bool read_through_view(FileView& view, platform::Handle h, uint64_t at, size_t n, uint8_t* out) {
  if (h < 0 || !table().views) return false;
  if (at + n > view.size && !make_view(view, h, at + n)) return false;
  const uint64_t faults = fs().view_faults();
  std::memcpy(out, view.bytes + at, n);
  if (fs().view_faults() != faults) {
    drop_view(view);  // the file was cut short under it
    return false;
  }
  // A change under way sees its own writes, as a read of the file does (read_raw).
  if (const PendingWrites* p = pending_for(h)) p->read(at, out, n, n);
  return true;
}

void prefetch_from_view(const FileView& view, uint64_t at, size_t n) {
  if (n == 0 || at + n > view.size) return;
  __builtin_prefetch(view.bytes + at);
  __builtin_prefetch(view.bytes + at + n - 1);
}

void drop_view(FileView& view) {
  if (view.bytes != nullptr) fs().unmap_view(view.bytes, static_cast<size_t>(view.size));
  view = FileView{};
}

void use_views(bool on) { table().views = on; }

void release_views() {
  size_t freed = 0;
  for (auto& [where, fc] : table().files) {
    drop_view(fc->cache.view);
    for (KeyControl& k : fc->keys) {
      drop_view(k.view);
      // Nodes of a local key file come back through its view for a copy: what is kept
      // of them (a walk's worth of leaves) goes too.
      if (fc->cache.local && table().views) freed += k.nodes.release();
    }
  }
  // (A page's worth or two, kept while browsing, is left to the allocator to reuse.)
  if (freed >= kTrimFrom) platform::give_back_free_memory();
}

}  // namespace tagset::files
