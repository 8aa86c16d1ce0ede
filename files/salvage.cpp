#include "files/salvage.h"

#include <algorithm>
#include <set>

#include "core/errors.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/open.h"
#include "files/recovery.h"

namespace tagset::files {

namespace {

// The status bytes the program writes: added, rewritten, deleted, held.
bool record_status(uint8_t status) {
  return (status & kStatusAdded) && (status & ~(kStatusAdded | kStatusRewritten | kStatusDeleted | kStatusHeld)) == 0;
}

bool holds_data(const std::vector<uint8_t>& bytes) {
  return std::any_of(bytes.begin() + std::min<size_t>(kPrefixSize, bytes.size()), bytes.end(),
                     [](uint8_t c) { return c != 0 && c != ' '; });
}

}  // namespace

uint16_t SALVAGE(Operand file, SalvageReport* report,
                 const std::function<bool(const std::vector<DroppedRecord>&)>& keep) {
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
  auto slot = [&](uint32_t n) {
    std::vector<uint8_t> bytes(rl);
    bytes.resize(read_raw(fc.path, fc.handle, fc.record_pos(n), bytes.data(), bytes.size()));
    return bytes;
  };
  report->slots_before = fc.hdr.record_slots;
  // The length counts over the header: whole slots after the count are kept while
  // they look like records (a status the program writes, a link inside the file).
  uint32_t slots = static_cast<uint32_t>(std::min<uint64_t>(fc.hdr.record_slots, whole));
  while (slots < whole && slots < UINT32_MAX) {
    const std::vector<uint8_t> next = slot(slots + 1);
    if (next.size() < kPrefixSize || !record_status(next[0]) ||
        ((next[0] & kStatusDeleted) && get_u32(&next[1]) > whole))
      break;
    ++slots;
  }
  report->slots = slots;
  const uint64_t end = fc.record_pos(slots + 1);
  report->bytes_cut = size > end ? size - end : 0;
  // What is cut off and may have been a record is handed back, to be kept elsewhere.
  for (uint64_t n = uint64_t{slots} + 1; fc.record_pos(static_cast<uint32_t>(n)) < size && n <= UINT32_MAX; ++n) {
    DroppedRecord d{static_cast<uint32_t>(n), slot(static_cast<uint32_t>(n))};
    if (d.bytes.size() > kPrefixSize && !((d.bytes[0] & kStatusDeleted) && record_status(d.bytes[0])) && holds_data(d.bytes))
      report->dropped.push_back(std::move(d));
  }
  if (!report->dropped.empty() && keep && !keep(report->dropped)) return kErrUnableToLogTransaction;

  // What the records say: which are deleted, and where each deleted one leads.
  std::vector<uint8_t> status(slots + 1, 0);
  std::vector<uint32_t> link(slots + 1, 0);
  std::set<uint32_t> deleted, led_to;
  for (uint32_t n = 1; n <= slots; ++n) {
    uint8_t prefix[kPrefixSize] = {};
    read_raw(fc.path, fc.handle, fc.record_pos(n), prefix, kPrefixSize);
    status[n] = prefix[0];
    link[n] = get_u32(prefix + 1);
    if (status[n] & kStatusDeleted) {
      deleted.insert(n);
      led_to.insert(link[n]);
    }
  }
  // The deleted chain as far as it is sound.
  std::vector<uint32_t> chain;
  std::set<uint32_t> chained;
  uint32_t walked = fc.hdr.free_head;
  for (; walked != 0 && deleted.count(walked) && chained.insert(walked).second; walked = link[walked])
    chain.push_back(walked);
  const size_t sound = chain.size();
  // When the chain is whole and holds as many records as the header counts deleted,
  // every deletion is accounted for. A record off it that nothing leads to, whose link
  // says nothing (as a live record's) and that holds data, was then live until damage
  // set its deleted mark: it is kept. The other deleted records the chain misses are
  // put on it.
  const bool accounted = walked == 0 && chain.size() == fc.hdr.deleted_count;
  bool marks_mended = false;
  for (uint32_t n : std::vector<uint32_t>(deleted.begin(), deleted.end())) {
    if (chained.count(n)) continue;
    if (accounted && link[n] == 0 && !led_to.count(n) && record_status(status[n]) && holds_data(slot(n))) {
      const uint8_t live = static_cast<uint8_t>(status[n] & ~kStatusDeleted);
      report->undeleted.push_back(n);
      deleted.erase(n);
      status[n] = live;
      marks_mended = true;
      continue;
    }
    chain.push_back(n);
  }
  uint32_t first = 0, last = 0;
  for (uint32_t n = 1; n <= slots; ++n)
    if (!(status[n] & kStatusDeleted)) {
      if (first == 0) first = n;
      last = n;
    }
  const bool chain_ends = sound == chain.size() && (chain.empty() || link[chain.back()] == 0);
  const uint32_t head = chain.empty() ? 0 : chain.front();
  report->checksum = fc.hdr.checksum;
  report->header_mended = slots != fc.hdr.record_slots || deleted.size() != fc.hdr.deleted_count ||
                          first != fc.hdr.first_live || last != fc.hdr.last_live || head != fc.hdr.free_head ||
                          !chain_ends || marks_mended || fc.hdr.checksum != 0;
  if (report->header_mended) {
    begin_change(fc, kOpRepair, false);
    for (uint32_t n : report->undeleted) write_raw(fc.path, fc.handle, fc.record_pos(n), &status[n], 1);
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
    fc.hdr.checksum = 0;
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
