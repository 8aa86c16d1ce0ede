#include "files/journal_layout.h"

#include <algorithm>

#include "files/internal.h"

namespace tagset::files {

Outside first_outside(const FileControl& fc, const std::vector<JournalRecord>& records,
                      const std::vector<platform::Handle>& handles) {
  // How far each file reaches so far, and by how much one write may go beyond.
  std::vector<uint64_t> extent(handles.size(), 0), step(handles.size(), kBlockSize);
  std::vector<bool> known(handles.size(), false);
  for (size_t f = 0; f < handles.size(); ++f) {
    uint64_t size = 0;
    if (handles[f] < 0 || fs().size(handles[f], &size) != 0) continue;
    known[f] = true;
    extent[f] = size;
  }
  if (!known.empty() && known[0]) {
    const uint64_t rl = std::max<uint64_t>(fc.record_length(), 1);
    extent[0] = std::max<uint64_t>(extent[0], fc.hdr.data_offset + uint64_t{fc.hdr.record_slots} * rl);
    step[0] = rl;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    std::vector<const JournalWrite*> writes;
    for (const JournalWrite& w : records[i].writes) writes.push_back(&w);
    std::sort(writes.begin(), writes.end(), [](const JournalWrite* a, const JournalWrite* b) {
      return a->file != b->file ? a->file < b->file : a->offset < b->offset;
    });
    for (const JournalWrite* w : writes) {
      if (w->file >= handles.size()) return {i, w->file};
      if (!known[w->file]) continue;
      // extent + step cannot wrap (files are far shorter than 2^63); the sum below is
      // taken only of an offset that passed, so it cannot either.
      if (w->offset > extent[w->file] + step[w->file]) return {i, w->file};
      extent[w->file] = std::max<uint64_t>(extent[w->file], w->offset + w->bytes.size());
    }
  }
  return {records.size(), 0};
}

}  // namespace tagset::files
