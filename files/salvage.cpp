#include "files/salvage.h"

#include <set>

#include "core/errors.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/open.h"
#include "files/recovery.h"

namespace tagset::files {

uint16_t SALVAGE(Operand file, SalvageReport* report) {
  set_error(kErrNone);
  *report = SalvageReport{};
  FileControl& fc = file_of(file, "ERROR IN BUILD");
  if (fc.shared()) raise("ERROR IN BUILD", kErrExclusiveAccessRequired);
  if (!fc.is_open()) {
    const uint16_t e = open_file(fc, false, false);
    if (e != kErrNone) return e;
  }
  checkpoint(fc);
  const uint64_t size = size_raw(fc.path, fc.handle);
  const uint64_t rl = fc.record_length();
  const uint64_t whole = size > fc.hdr.data_offset ? (size - fc.hdr.data_offset) / rl : 0;
  report->slots_before = fc.hdr.record_slots;
  const uint32_t slots = static_cast<uint32_t>(std::min<uint64_t>(fc.hdr.record_slots, whole));
  report->slots = slots;
  const uint64_t end = fc.record_pos(slots + 1);
  report->bytes_cut = size > end ? size - end : 0;

  // What the records say: which are deleted, the first and last live ones.
  std::vector<uint8_t> status(slots + 1, 0);
  std::set<uint32_t> deleted;
  uint32_t first = 0, last = 0;
  for (uint32_t n = 1; n <= slots; ++n) {
    status[n] = read_status(fc, n);
    if (status[n] & kStatusDeleted) {
      deleted.insert(n);
    } else {
      if (first == 0) first = n;
      last = n;
    }
  }
  // The deleted chain as far as it is sound, then every deleted record it misses.
  std::vector<uint32_t> chain;
  std::set<uint32_t> chained;
  for (uint32_t n = fc.hdr.free_head; n != 0 && deleted.count(n) && chained.insert(n).second;) {
    chain.push_back(n);
    uint8_t prefix[kPrefixSize];
    read_raw(fc.path, fc.handle, fc.record_pos(n), prefix, kPrefixSize);
    n = get_u32(prefix + 1);
  }
  const size_t sound = chain.size();
  for (uint32_t n : deleted)
    if (!chained.count(n)) chain.push_back(n);
  const bool chain_ends = sound == chain.size() && (chain.empty() || [&] {
    uint8_t prefix[kPrefixSize];
    read_raw(fc.path, fc.handle, fc.record_pos(chain.back()), prefix, kPrefixSize);
    return get_u32(prefix + 1) == 0;
  }());
  const uint32_t head = chain.empty() ? 0 : chain.front();
  report->header_mended = slots != fc.hdr.record_slots || deleted.size() != fc.hdr.deleted_count ||
                          first != fc.hdr.first_live || last != fc.hdr.last_live || head != fc.hdr.free_head ||
                          !chain_ends;
  if (report->header_mended) {
    begin_change(fc, kOpRepair, false);
    for (size_t i = sound > 0 ? sound - 1 : 0; i < chain.size(); ++i) {
      uint8_t prefix[kPrefixSize] = {status[chain[i]]};
      put_u32(prefix + 1, i + 1 < chain.size() ? chain[i + 1] : 0);
      write_raw(fc.path, fc.handle, fc.record_pos(chain[i]), prefix, kPrefixSize);
    }
    fc.hdr.record_slots = slots;
    fc.hdr.deleted_count = static_cast<uint32_t>(deleted.size());
    fc.hdr.first_live = first;
    fc.hdr.last_live = last;
    fc.hdr.free_head = head;
    stamp_change(fc);
    write_header(fc);
    commit_change(fc);
  }
  if (report->bytes_cut > 0) {
    if (platform::DosError e = fs().truncate(fc.handle, end)) raise_dos(fc.path, e, fc.handle);
    if (platform::DosError e = fs().sync(fc.handle)) raise_dos(fc.path, e, fc.handle);
  }
  return kErrNone;
}

}  // namespace tagset::files
