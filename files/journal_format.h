// The journal beside a data file (NAMES.JNL beside NAMES.DAT): the bytes of each
// change before they reach the data and key files, so that a change cut short by a
// crash or a power cut can be finished by the next station. Little-endian.
//
// Header (64 bytes at offset 0):
//   0  8  magic "TAGJNL01"
//   8  8  generation: moved on at every checkpoint; records of another one are stale
//  16  8  end: where the next record goes (64 when the journal holds none)
//  24  4  sequence number of the last record (0: none since the checkpoint)
//  28  4  applied: the sequence number of the last record whose change is in the
//         data and key files; a change is finished when applied = sequence
//  32  4  recoveries: how often a station finished a change cut short (kept for ever)
//  36  4  date of the last recovery (day number, as a data file's change_date)
//  40  4  time of the last recovery (as change_time)
//  44  1  operation of the change it finished (below)
//  45  4  record number of that change
//  49 15  zero
// Records, one after another from offset 64:
//   0  4  "JREC"
//   4  1  operation: 1 ADD, 2 PUT, 3 DELETE, 4 several (a transaction), 5 rebuild of
//         the key file whose number is the record number, 6 repair of the data file
//   5  4  record number (for a transaction: the number of statements in it)
//   9  4  the data file's change stamp when the change began (as DataHeader::stamp)
//  13  4  w, the number of writes
//  17     w writes, each: 1 file (0 the data file, n the key file of key n),
//         8 offset, 4 length n, n bytes
// then the trailer (the last 24 bytes of a record):
//  +0  8  generation (as in the header)
//  +8  4  sequence number: 1 for the first record after a checkpoint
// +12  4  total length of the record, trailer included
// +16  8  checksum (64-bit FNV-1a) of the record's bytes before this field
// Past `end` the file holds zeros or stale records of earlier generations: the space
// is kept from one checkpoint to the next, so that appending a record changes no
// file size (a sync without one is much cheaper).
//
// A change: its record is written at `end`, the header moved on (sequence + 1, end
// past the record), the journal synced; then the change is written into the data and
// key files and the header's `applied` set to its sequence number (not synced). A
// checkpoint syncs the data and key files, then writes the header with the next
// generation and nothing in it, and syncs the journal.
//
// A journal belongs to its data file while the data file's change stamp is one that
// its records begin from or leave behind; one left from an earlier data file of the
// same name (the file deleted and made anew, or copied back from a backup) is set
// aside unread.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bytes.h"

namespace tagset::files {

inline constexpr size_t kJournalHeaderSize = 64;
inline constexpr size_t kJournalRecordHead = 17;
inline constexpr size_t kJournalTrailer = 24;
inline constexpr size_t kJournalWriteHead = 13;
inline constexpr char kJournalMagic[8] = {'T', 'A', 'G', 'J', 'N', 'L', '0', '1'};
inline constexpr char kJournalRecordMagic[4] = {'J', 'R', 'E', 'C'};

enum JournalOp : uint8_t {
  kOpAdd = 1,
  kOpPut = 2,
  kOpDelete = 3,
  kOpTransaction = 4,
  kOpRebuildKey = 5,
  kOpRepair = 6,
};

inline uint64_t journal_checksum(const uint8_t* p, size_t n) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

struct JournalHeader {
  uint64_t generation = 1;
  uint64_t end = kJournalHeaderSize;
  uint32_t sequence = 0, applied = 0;
  uint32_t recoveries = 0, recovery_date = 0, recovery_time = 0;
  uint8_t recovery_op = 0;
  uint32_t recovery_record = 0;

  bool finished() const { return applied == sequence; }
  std::array<uint8_t, kJournalHeaderSize> encode() const {
    std::array<uint8_t, kJournalHeaderSize> b{};
    std::memcpy(b.data(), kJournalMagic, 8);
    put_u64(&b[8], generation);
    put_u64(&b[16], end);
    put_u32(&b[24], sequence);
    put_u32(&b[28], applied);
    put_u32(&b[32], recoveries);
    put_u32(&b[36], recovery_date);
    put_u32(&b[40], recovery_time);
    b[44] = recovery_op;
    put_u32(&b[45], recovery_record);
    return b;
  }
  // False when the bytes are no journal header.
  static bool decode(const uint8_t* b, JournalHeader* out) {
    if (std::memcmp(b, kJournalMagic, 8) != 0) return false;
    out->generation = get_u64(b + 8);
    out->end = get_u64(b + 16);
    out->sequence = get_u32(b + 24);
    out->applied = get_u32(b + 28);
    out->recoveries = get_u32(b + 32);
    out->recovery_date = get_u32(b + 36);
    out->recovery_time = get_u32(b + 40);
    out->recovery_op = b[44];
    out->recovery_record = get_u32(b + 45);
    return true;
  }
};

}  // namespace tagset::files
