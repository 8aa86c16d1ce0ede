// The journal beside a data file (NAMES.JNL beside NAMES.DAT): the bytes of each
// change before they reach the data and key files, so that a change cut short by a
// crash or a power cut can be finished by the next station. Little-endian.
//
// Header (64 bytes at offset 0), written when the journal is made and at checkpoints:
//   0  8  magic "TAGJNL01"
//   8  8  generation: moved on at every checkpoint; records of another one are stale
//  16  4  recoveries: how often a station finished a change cut short (kept for ever)
//  20  4  date of the last recovery (day number, as a data file's change_date)
//  24  4  time of the last recovery (as change_time)
//  28  1  operation of the change it finished (below)
//  29  4  record number of that change
//  33  8  identity of the data file it belongs to (FileSystem::identity; 0: not known)
//  41 16  for keys 1 and 2, each 8 bytes: the check of the key file's header as the
//         checkpoint left it (key_header_check; 0: not known, kKeyMustBeRebuilt: found
//         foreign, not trusted), then that of a key file BUILD is about to put in its
//         place (0: none)
//  57  7  zero
// Records, one after another from offset 64, numbered 1, 2, ... in each generation:
//   0  4  "JREC"
//   4  4  total length of the record, trailer included
//   8  1  operation: 1 ADD, 2 PUT, 3 DELETE, 4 several (a transaction), 5 rebuild of
//         the key file whose number is the record number, 6 repair of the data file
//   9  4  record number (for a transaction: the number of statements in it)
//  13  4  the data file's change stamp when the change began (as DataHeader::stamp)
//  17  4  w, the number of writes
//  21     w writes, each: 1 file (0 the data file, n the key file of key n),
//         8 offset, 4 length n, n bytes
// then the trailer (the last 21 bytes of a record):
//  +0  8  generation (as in the header)
//  +8  4  sequence number: 1 for the first record after a checkpoint
// +12  8  checksum (64-bit FNV-1a) of the record's bytes before this field
// +20  1  applied: 0 as written; 1 once the data and key files hold the change
// The end of the records is where the next one would go and none stands: past it the
// file holds zeros or stale records (of another generation, or made no record). The
// space is kept from one checkpoint to the next, so that appending changes no file
// size (a sync without one is much cheaper).
//
// A change: its record is written at the end and the journal synced; then the change
// is written into the data and key files and its `applied` byte set (not synced). A
// checkpoint syncs the data and key files, then writes the header with the next
// generation, and syncs the journal.
//
// A journal belongs to its data file while the data file is the one whose identity its
// header holds (a copy of the folder has files of other identities) and the data
// file's change stamp is one that its records begin from or leave behind; one left
// from an earlier data file of the same name (the file deleted and made anew, or
// copied back from a backup) or from a copy is copied aside unread (NAMES.JNL.1, ...).
// A key file whose header is neither the one the checkpoint left nor one that the
// records since wrote came from elsewhere: it is rebuilt before it is used.
//
// Every write of a record lies within the file it is for as the file stands (its
// length, or the data file's record slots), or as the records before it made it, plus
// one growth step (a record, a node): no record can make a file grow by more than it
// writes. The records of one generation never run past kJournalReadLimit.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bytes.h"

namespace tagset::files {

inline constexpr size_t kJournalHeaderSize = 64;
inline constexpr size_t kJournalRecordHead = 21;
inline constexpr size_t kJournalTrailer = 21;
inline constexpr size_t kJournalWriteHead = 13;
inline constexpr char kJournalMagic[8] = {'T', 'A', 'G', 'J', 'N', 'L', '0', '1'};
inline constexpr char kJournalRecordMagic[4] = {'J', 'R', 'E', 'C'};
inline constexpr size_t kJournalKeyChecks = 2;
inline constexpr uint32_t kKeyMustBeRebuilt = 0xFFFFFFFF;
// Far more than a checkpoint ever lets the records of one generation take (a few MiB,
// or one large import); a journal whose records run on past it is refused.
inline constexpr uint64_t kJournalReadLimit = uint64_t{1} << 30;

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

// The check of a key file's 35-byte header kept in the journal's header: never 0
// (not known) nor kKeyMustBeRebuilt.
inline uint32_t key_header_check(const uint8_t* p, size_t n) {
  uint32_t h = 0x811c9dc5u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x01000193u;
  return h == 0 || h == kKeyMustBeRebuilt ? 1 : h;
}

struct JournalHeader {
  uint64_t generation = 1;
  uint32_t recoveries = 0, recovery_date = 0, recovery_time = 0;
  uint8_t recovery_op = 0;
  uint32_t recovery_record = 0;
  uint64_t identity = 0;
  std::array<uint32_t, kJournalKeyChecks> key_checks{}, key_builds{};

  std::array<uint8_t, kJournalHeaderSize> encode() const {
    std::array<uint8_t, kJournalHeaderSize> b{};
    std::memcpy(b.data(), kJournalMagic, 8);
    put_u64(&b[8], generation);
    put_u32(&b[16], recoveries);
    put_u32(&b[20], recovery_date);
    put_u32(&b[24], recovery_time);
    b[28] = recovery_op;
    put_u32(&b[29], recovery_record);
    put_u64(&b[33], identity);
    for (size_t k = 0; k < kJournalKeyChecks; ++k) {
      put_u32(&b[41 + 8 * k], key_checks[k]);
      put_u32(&b[45 + 8 * k], key_builds[k]);
    }
    return b;
  }
  // False when the bytes are no journal header.
  static bool decode(const uint8_t* b, JournalHeader* out) {
    if (std::memcmp(b, kJournalMagic, 8) != 0) return false;
    out->generation = get_u64(b + 8);
    out->recoveries = get_u32(b + 16);
    out->recovery_date = get_u32(b + 20);
    out->recovery_time = get_u32(b + 24);
    out->recovery_op = b[28];
    out->recovery_record = get_u32(b + 29);
    out->identity = get_u64(b + 33);
    for (size_t k = 0; k < kJournalKeyChecks; ++k) {
      out->key_checks[k] = get_u32(b + 41 + 8 * k);
      out->key_builds[k] = get_u32(b + 45 + 8 * k);
    }
    return true;
  }
};

}  // namespace tagset::files
