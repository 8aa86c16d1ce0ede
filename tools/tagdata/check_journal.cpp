// The journal half of the checker: what NAMES.JNL holds, read with none of the
// engine's code.
//
// Header (64 bytes): +0 "TAGJNL01", +8 u64 generation, +16 u32 recoveries, +20 u32
//   date of the last recovery (day number), +24 u32 its time, +28 u8 the operation it
//   finished, +29 u32 that change's record number.
// Records from +64: +0 "JREC", +4 u32 total length, +8 u8 operation (1 ADD, 2 PUT,
//   3 DELETE, 4 several, 5 rebuild of key n = the record number, 6 repair), +9 u32
//   record number, +13 u32 the data file's change stamp when the change began, +17 u32
//   write count w, then w writes (u8 file: 0 data, n key n; u64 offset; u32 length n;
//   n bytes), then the trailer: u64 generation, u32 sequence (1, 2, ... after each
//   checkpoint), u64 FNV-1a checksum of everything before it, u8 applied (1 once the
//   change is in the files).
//   Whole records of the header's generation, numbered 1, 2, ... from +64, are what a
//   station replays when it opens the file, if the data file's change stamp is one
//   that they begin from or leave behind (else they are another file's).
#include <cstdio>
#include <cstring>

#include "platform/bytes.h"
#include "platform/calendar.h"
#include "tools/tagdata/check.h"

namespace tagset::tagdata {

namespace {

constexpr size_t kHead = 64, kRecordHead = 21, kWriteHead = 13, kTrailer = 21;

uint64_t fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

const char* operation(uint8_t op) {
  switch (op) {
    case 1: return "an ADD";
    case 2: return "a PUT";
    case 3: return "a DELETE";
    case 4: return "a transaction (an import)";
    case 5: return "a key file rebuilt";
    case 6: return "a repair";
    default: return "a change";
  }
}

// A day number (days since 28 December 1800) and a time value (hundredths of a
// second since midnight, plus one) as "YYYY-MM-DD HH:MM".
std::string when(uint32_t date, uint32_t time) {
  const platform::CivilDate d = platform::date_of_day_number(date);
  const uint32_t t = time > 0 ? time - 1 : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02u:%02u", d.year, d.month, d.day, t / 360000 % 24, t / 6000 % 60);
  return buf;
}

}  // namespace

JournalView read_journal_view(const std::vector<uint8_t>& raw) {
  JournalView j;
  if (raw.size() < kHead || std::memcmp(raw.data(), "TAGJNL01", 8) != 0) return j;
  j.present = true;
  const uint64_t generation = get_u64(raw.data() + 8);
  j.recoveries = get_u32(raw.data() + 16);
  j.recovery_date = get_u32(raw.data() + 20);
  j.recovery_time = get_u32(raw.data() + 24);
  j.recovery_op = raw[28];
  j.recovery_record = get_u32(raw.data() + 29);
  size_t at = kHead;
  uint32_t sequence = 1;
  uint8_t last_op = 0;
  bool last_applied = true;
  while (at + kRecordHead + kTrailer <= raw.size()) {
    const uint8_t* p = raw.data() + at;
    const uint32_t total = get_u32(p + 4);
    if (std::memcmp(p, "JREC", 4) != 0 || total < kRecordHead + kTrailer || total > raw.size() - at) break;
    const uint8_t* t = p + total - kTrailer;
    if (get_u64(t) != generation || get_u32(t + 8) != sequence || get_u64(t + 12) != fnv1a(p, total - 9)) break;
    std::vector<JournalView::Write> writes;
    const uint32_t count = get_u32(p + 17);
    size_t pos = kRecordHead;
    bool whole = true;
    for (uint32_t i = 0; i < count && whole; ++i) {
      if (total - kTrailer - pos < kWriteHead) {
        whole = false;
        break;
      }
      const uint32_t n = get_u32(p + pos + 9);
      if (total - kTrailer - pos - kWriteHead < n) {
        whole = false;
        break;
      }
      writes.push_back(
          {p[pos], get_u64(p + pos + 1), std::vector<uint8_t>(p + pos + kWriteHead, p + pos + kWriteHead + n)});
      pos += kWriteHead + n;
    }
    if (!whole) break;
    last_op = p[8];
    last_applied = t[20] == 1;
    j.stamps.push_back(get_u32(p + 13));
    for (const auto& w : writes)
      if (w.file == 0 && w.offset == 0 && w.bytes.size() >= 83)
        j.stamps.push_back((get_u32(w.bytes.data() + 75) & 0xFFFFFF) | ((w.bytes[79] & 0xFFu) << 24));
    if (last_op != 5)
      for (auto& w : writes) j.writes.push_back(std::move(w));
    at += total;
    ++sequence;
  }
  j.cut_short = !last_applied;
  j.rebuild_cut_short = j.cut_short && last_op == 5;
  return j;
}

void apply_journal(const JournalView& j, uint8_t file, std::vector<uint8_t>* bytes) {
  for (const JournalView::Write& w : j.writes) {
    if (w.file != file) continue;
    if (bytes->size() < w.offset + w.bytes.size()) bytes->resize(w.offset + w.bytes.size(), 0);
    std::memcpy(bytes->data() + w.offset, w.bytes.data(), w.bytes.size());
  }
}

std::vector<std::string> journal_notes(const JournalView& j, const std::string& data_name,
                                       const std::string& journal_name) {
  std::vector<std::string> out;
  if (!j.present) return out;
  if (j.cut_short)
    out.push_back(data_name + ": a change cut short by a crash waits in " + journal_name +
                  "; the next station to open the file finishes it (checked here as it will be then)");
  if (j.rebuild_cut_short)
    out.push_back(data_name + ": the rebuild of a key file was cut short; the next station to open the file builds it "
                              "again");
  if (j.recoveries > 0)
    out.push_back(data_name + ": needed recovery after a crash " + std::to_string(j.recoveries) +
                  (j.recoveries == 1 ? " time" : " times") + "; the last, on " +
                  when(j.recovery_date, j.recovery_time) + ", finished " + operation(j.recovery_op) +
                  (j.recovery_op >= 1 && j.recovery_op <= 3 ? " of record " + std::to_string(j.recovery_record) : ""));
  return out;
}

}  // namespace tagset::tagdata
