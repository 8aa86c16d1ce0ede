// The journal half of the checker: what NAMES.JNL holds, read with none of the
// engine's code.
//
// Header (64 bytes): +0 "TAGJNL01", +8 u64 generation, +16 u32 recoveries, +20 u32
//   date of the last recovery (day number), +24 u32 its time, +28 u8 the operation it
//   finished, +29 u32 that change's record number, +33 u64 the identity of the data
//   file it belongs to (0: not known), +41 checks of the key files' headers.
// Records from +64: +0 "JREC", +4 u32 total length, +8 u8 operation (1 ADD, 2 PUT,
//   3 DELETE, 4 several, 5 rebuild of key n = the record number, 6 repair), +9 u32
//   record number, +13 u32 the data file's change stamp when the change began, +17 u32
//   write count w, then w writes (u8 file: 0 data, n key n; u64 offset; u32 length n;
//   n bytes), then the trailer: u64 generation, u32 sequence (1, 2, ... after each
//   checkpoint), u64 FNV-1a checksum of everything before it, u8 applied (1 once the
//   change is in the files).
//   Whole records of the header's generation, numbered 1, 2, ... from +64, are what a
//   station replays when it opens the file, if the data file's change stamp is one
//   that they begin from or leave behind (else they are another file's). A record
//   there that is not whole or fails its checksum is a change cut short, or, with
//   whole records after it, damage. Every write lies within its file as it stands or
//   as the records before made it, plus a record (data file) or a node (key file).
#include <algorithm>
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

namespace {

constexpr uint64_t kReadLimit = uint64_t{1} << 30;  // past this, a journal is refused

// The record at `at`: whole, of `generation` and numbered `sequence` (kOurs), whole
// but another (kStale), its start only (kBroken: op and record of its head), or none.
enum class Found { kNothing, kOurs, kStale, kBroken };
Found record_at(uint64_t size, const std::function<size_t(uint64_t, uint8_t*, size_t)>& read, uint64_t at,
                uint64_t generation, uint32_t sequence, JournalView::Record* out, bool* applied,
                uint32_t* stamp, uint64_t* length) {
  *length = 0;
  uint8_t head[kRecordHead];
  if (at > size || size - at < kRecordHead || read(at, head, kRecordHead) < kRecordHead ||
      std::memcmp(head, "JREC", 4) != 0)
    return Found::kNothing;
  out->op = head[8];
  out->record = get_u32(head + 9);
  out->stamp_before = get_u32(head + 13);
  const uint32_t total = get_u32(head + 4);
  if (total < kRecordHead + kTrailer || total > size - at) return Found::kBroken;
  *length = total;
  *stamp = get_u32(head + 13);
  std::vector<uint8_t> bytes(total);
  if (read(at, bytes.data(), total) < total) return Found::kBroken;
  const uint8_t* p = bytes.data();
  const uint8_t* t = p + total - kTrailer;
  // The writes are made out before the checksum is looked at: those of a damaged
  // record tell the change stamps it may have left in the data file.
  const bool sound = get_u64(t + 12) == fnv1a(p, total - 9);
  std::vector<JournalView::Write> writes;
  const uint32_t count = get_u32(p + 17);
  size_t pos = kRecordHead;
  for (uint32_t i = 0; i < count; ++i) {
    if (total - kTrailer - pos < kWriteHead) return Found::kBroken;
    const uint32_t n = get_u32(p + pos + 9);
    if (total - kTrailer - pos - kWriteHead < n) return Found::kBroken;
    writes.push_back(
        {p[pos], get_u64(p + pos + 1), std::vector<uint8_t>(p + pos + kWriteHead, p + pos + kWriteHead + n)});
    pos += kWriteHead + n;
  }
  if (pos != total - kTrailer) return Found::kBroken;
  out->writes = std::move(writes);
  if (!sound) return Found::kBroken;
  if (get_u64(t) != generation || get_u32(t + 8) != sequence) return Found::kStale;
  *applied = t[20] == 1;
  return Found::kOurs;
}

// The change stamps a record begins from and leaves behind (its data file header image).
void note_stamps(JournalView& j, uint32_t stamp, const JournalView::Record& r) {
  j.stamps.push_back(stamp);
  for (const auto& w : r.writes)
    if (w.file == 0 && w.offset == 0 && w.bytes.size() >= 83)
      j.stamps.push_back((get_u32(w.bytes.data() + 75) & 0xFFFFFF) | ((w.bytes[79] & 0xFFu) << 24));
}

}  // namespace

JournalView read_journal_view(uint64_t size, const std::function<size_t(uint64_t, uint8_t*, size_t)>& read) {
  JournalView j;
  uint8_t h[kHead];
  if (size < kHead || read(0, h, kHead) < kHead || std::memcmp(h, "TAGJNL01", 8) != 0) {
    uint8_t some[4096];
    const size_t got = read(0, some, static_cast<size_t>(std::min<uint64_t>(size, sizeof some)));
    j.no_header = std::any_of(some, some + got, [](uint8_t c) { return c != 0; });
    return j;
  }
  j.present = true;
  const uint64_t generation = get_u64(h + 8);
  j.recoveries = get_u32(h + 16);
  j.recovery_date = get_u32(h + 20);
  j.recovery_time = get_u32(h + 24);
  j.recovery_op = h[28];
  j.recovery_record = get_u32(h + 29);
  j.identity = get_u64(h + 33);
  uint64_t at = kHead, read_bytes = 0, length = 0;
  uint32_t sequence = 1;
  bool last_applied = true;
  Found found;
  for (;; ++sequence) {
    JournalView::Record r;
    bool applied = false;
    uint32_t stamp = 0;
    found = record_at(size, read, at, generation, sequence, &r, &applied, &stamp, &length);
    if (found == Found::kBroken) {
      note_stamps(j, stamp, r);
      j.lost.push_back(r);
      j.lost_from = sequence;
    }
    if (found != Found::kOurs) break;
    if ((read_bytes += length) > kReadLimit) {
      j.end = JournalView::End::kTooLarge;
      break;
    }
    last_applied = applied;
    note_stamps(j, stamp, r);
    j.records.push_back(std::move(r));
    at += length;
  }
  j.cut_short = !last_applied;
  j.rebuild_cut_short = j.cut_short && j.records.back().op == 5;
  if (found == Found::kBroken) {
    // Whole records of the generation after it: damage, not a change cut short.
    for (uint64_t next = at + length; length != 0; next += length) {
      JournalView::Record after;
      bool applied = false;
      uint32_t stamp = 0;
      if (record_at(size, read, next, generation, ++sequence, &after, &applied, &stamp, &length) != Found::kOurs ||
          (read_bytes += length) > kReadLimit)
        break;
      note_stamps(j, stamp, after);  // (it may have reached the files)
      j.lost.push_back(std::move(after));
    }
    j.end = j.lost.size() > 1 ? JournalView::End::kDamaged : JournalView::End::kTorn;
  }
  return j;
}

JournalView read_journal_view(const std::vector<uint8_t>& raw) {
  return read_journal_view(raw.size(), [&raw](uint64_t at, uint8_t* buf, size_t n) {
    const size_t take = at >= raw.size() ? 0 : static_cast<size_t>(std::min<uint64_t>(n, raw.size() - at));
    if (take) std::memcpy(buf, raw.data() + at, take);
    return take;
  });
}

OutsideWrite first_outside_write(const JournalView& j, const std::vector<uint64_t>& extents,
                                 const std::vector<uint64_t>& steps) {
  std::vector<uint64_t> reach = extents;
  for (size_t i = 0; i < j.records.size(); ++i) {
    std::vector<const JournalView::Write*> writes;
    for (const auto& w : j.records[i].writes) writes.push_back(&w);
    std::sort(writes.begin(), writes.end(), [](const auto* a, const auto* b) {
      return a->file != b->file ? a->file < b->file : a->offset < b->offset;
    });
    for (const auto* w : writes) {
      // No sum that can wrap: the offset is compared first, and only one that passed
      // (so far below 2^63) is added to.
      if (w->file >= reach.size() || w->offset > reach[w->file] + steps[w->file]) return {i, w->file, w->offset};
      reach[w->file] = std::max<uint64_t>(reach[w->file], w->offset + w->bytes.size());
    }
  }
  return {j.records.size(), 0, 0};
}

bool journal_leaves(const std::vector<JournalView::Record>& records, uint32_t stamp) {
  for (const JournalView::Record& r : records)
    for (const JournalView::Write& w : r.writes)
      if (w.file == 0 && w.offset == 0 && w.bytes.size() >= 83 &&
          ((get_u32(w.bytes.data() + 75) & 0xFFFFFF) | ((w.bytes[79] & 0xFFu) << 24)) == stamp)
        return true;
  return false;
}

std::string change_text(uint8_t op, uint32_t record) {
  std::string text = operation(op);
  if (op >= 1 && op <= 3) text += " of record " + std::to_string(record);
  if (op == 4) text += " of " + std::to_string(record) + (record == 1 ? " statement" : " statements");
  return text;
}

std::vector<std::string> journal_findings(const JournalView& j, const std::string& data_name,
                                          const std::string& journal_name) {
  std::vector<std::string> out;
  if (j.no_header)
    out.push_back(data_name + ": " + journal_name +
                  " is no journal (its header is damaged or gone): any change it held is lost; the next station "
                  "to open the file copies it aside and makes a new one");
  if (j.end == JournalView::End::kTooLarge)
    out.push_back(data_name + ": the changes in " + journal_name +
                  " run past 1 GiB, far more than a journal holds: stations refuse to open the file");
  if (j.end == JournalView::End::kTorn && !j.lost_reached_files)
    out.push_back(data_name + ": the last change, " + change_text(j.lost[0].op, j.lost[0].record) +
                  ", was never committed: its record in " + journal_name +
                  " is cut short or fails its checksum (checked here as the files are without it)");
  if (j.end == JournalView::End::kTorn && j.lost_reached_files)
    out.push_back(data_name + ": the last change, " + change_text(j.lost[0].op, j.lost[0].record) +
                  ", fails its checksum in " + journal_name + ", though " + data_name +
                  " has it already: the journal is damaged; the next station to open the file copies it aside");
  if (j.end == JournalView::End::kDamaged) {
    std::string lost;
    for (size_t i = 1; i < j.lost.size() && i <= 10; ++i)
      lost += (i > 1 ? ", " : "") + change_text(j.lost[i].op, j.lost[i].record);
    if (j.lost.size() > 11) lost += ", ...";
    out.push_back(data_name + ": " + journal_name + " is damaged at change " + std::to_string(j.lost_from) +
                  " (" + change_text(j.lost[0].op, j.lost[0].record) + "), which fails its checksum; it and the " +
                  std::to_string(j.lost.size() - 1) + " saved after it (" + lost + ") cannot be replayed" +
                  (j.lost_reached_files ? ", though they reached the files" : " and are lost") +
                  "; the next station to open the file copies the journal aside");
  }
  return out;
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
