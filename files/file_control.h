// The in-memory control records of declared files and keys, kept for the run in
// the runtime's FileTable layer, one per FILE descriptor.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/area.h"
#include "core/operand.h"
#include "files/data_format.h"
#include "files/journal_format.h"
#include "files/key_format.h"
#include "files/station_cache.h"
#include "platform/files.h"

namespace tagset::files {

struct Component {
  uint8_t type = 0;
  uint16_t field = 0;  // field number from 1
  uint16_t offset = 0, length = 0;
};

// Position flag bits (position_flags).
inline constexpr uint16_t kAtStart = 0x01;
inline constexpr uint16_t kAtEnd = 0x02;
inline constexpr uint16_t kCurrent = 0x04;
inline constexpr uint16_t kFromEnds = 0x08;
inline constexpr uint16_t kNextInPlace = 0x20;
inline constexpr uint16_t kPrevInPlace = 0x40;
// Hold flag bits (hold_flags).
inline constexpr uint8_t kHoldPending = 0x01;
inline constexpr uint8_t kJustSet = 0x04;
inline constexpr uint8_t kKeyMoved = 0x08;
inline constexpr uint8_t kHolding = 0x10;

// Open states.
inline constexpr uint8_t kClosed = 0;
inline constexpr uint8_t kAlone = 1;
inline constexpr uint8_t kShared = 4;
inline constexpr uint8_t kReadOnly = 0x80;

// Access orders (access_order): the order SET chose for NEXT and PREVIOUS.
inline constexpr uint8_t kNoOrder = 0;  // closed, or no SET since it was opened
inline constexpr uint8_t kRecordOrder = 1;
inline constexpr uint8_t kKeyOrder = 2;  // by the key access_key

// Last operations (last_operation): the statement that last used the file.
inline constexpr uint8_t kLastNone = 0;
inline constexpr uint8_t kLastSet = 1;
inline constexpr uint8_t kLastGet = 2;
inline constexpr uint8_t kLastNext = 3;
inline constexpr uint8_t kLastPrevious = 4;
inline constexpr uint8_t kLastAdd = 5;
inline constexpr uint8_t kLastPut = 6;
inline constexpr uint8_t kLastDelete = 7;
inline constexpr uint8_t kLastSkip = 18;

struct KeyControl {
  Operand id = 0;
  uint8_t number = 0;  // 1-based position among the file's keys
  uint8_t flags = 0;   // declared key flags
  uint8_t length = 0;  // key value length
  std::string name;    // 16 characters
  std::vector<Component> comps;
  std::string path;
  platform::Handle handle = -1;
  KeyHeader hdr;
  std::vector<uint8_t> saved;        // key value of the record last read or written
  std::vector<uint8_t> entry_value;  // entry buffer: value and record of the entry last reached
  uint32_t entry_record = 0;
  FileControl* file = nullptr;  // the key's file
  BlockRing nodes{kKeptNodes};  // nodes kept (files/station_cache.h)
  FileView view;                // the key file, where it is local (files/file_view.h)
  bool header_kept = false;     // hdr is the key file's header as it stands
  bool foreign = false;         // its header is none the journal knows: rebuilt before use

  bool is_index() const { return (flags & kKeyKindMask) == kKeyIndex; }
  bool dups() const { return flags & kKeyDuplicates; }
  bool keeps_blank() const { return flags & kKeyKeepBlank; }
  uint16_t entry_size() const { return static_cast<uint16_t>(length + 4); }
  uint8_t per_node() const { return static_cast<uint8_t>(kNodeRoom / entry_size()); }
};

struct Change;  // files/change.h

// The journal beside a data file (files/journal_format.h), as this station knows it.
struct JournalState {
  std::string path;
  platform::Handle handle = -1;  // -1: no journal (a file opened read-only, or none could be made)
  uint64_t size = 0;             // the journal file's length: room for records up to there
  uint64_t generation = 0;       // of the records in it
  uint64_t end = 0;              // where the next record goes, as far as this station knows
  uint32_t sequence = 0;         // of the last record before `end`; 0 when it holds none
  bool last_applied = true;      // that record's change is in the data and key files
  const uint8_t* view = nullptr;  // the journal, mapped where the system allows (else read)
  uint64_t view_size = 0;
  uint32_t checked_stamp = 0;    // the change stamp at which its last change was found finished
  bool abandoned = false;        // a change or a recovery of this station's was cut short: leave it to the next
};
struct FileTable;

struct FileControl {
  // Declaration.
  Area* area = nullptr;
  Operand id = 0;
  Operand name_id = 0;
  uint32_t record_offset = 0;  // record buffer in the area's data
  uint16_t data_length = 0;    // record length without the prefix
  uint16_t attributes = 0;
  std::string record_name, memo_name, file_prefix, record_prefix;
  uint16_t memo_length = 0, memo_extra = 0;
  uint16_t field_count = 0;
  std::vector<uint8_t> field_descs;  // 27 bytes each, as written to the file
  std::vector<KeyControl> keys;

  // Run state.
  std::string path;
  platform::Handle handle = -1;
  uint8_t open_state = kClosed;
  uint16_t position = kAtStart | kAtEnd;
  uint8_t hold = 0;
  uint8_t last_operation = kLastNone;  // a field of the file control record, kept though no statement reads it
  uint8_t prefix[5] = {};
  uint32_t current_record = 0, position_record = 0;
  DataHeader hdr;  // header copies
  uint8_t access_order = kNoOrder;
  int access_key = -1;  // index into keys
  int32_t hold_seconds = -1;
  bool header_locked = false;
  bool header_shared = false;  // the header lock held is a shared one (a statement that only reads)
  bool writer_locked = false;  // the writers' lock (files/internal.h) is held
  uint32_t stamp_at_set = 0;
  uint32_t node = 0;  // key-order position: node and index
  unsigned index = 0;
  JournalState journal;
  bool keys_closed = false;  // opened without its key files (SHARE_RECORDS): no change may be made
  bool made_now = false;     // CREATE made the data file and opens it: a journal beside it is an earlier file's
  std::shared_ptr<Change> change;  // the change being made, until it is committed or dropped
  StationCache cache;  // what is kept of the file between statements
  FileTable* table = nullptr;  // the run's table this record belongs to

  uint8_t* record() { return area->at(record_offset); }
  uint16_t record_length() const { return static_cast<uint16_t>(data_length + kPrefixSize); }
  bool is_open() const { return (open_state & 0x7F) != kClosed; }
  bool shared() const { return (open_state & 0x7F) == kShared; }
  bool read_only() const { return open_state & kReadOnly; }
  // Shared and writable: the header lock applies.
  bool locking() const { return shared() && !read_only(); }
  uint64_t record_pos(uint32_t n) const { return hdr.data_offset + static_cast<uint64_t>(n - 1) * record_length(); }
};

// The run's file control records, and the stale time-out setting.
struct FileTable {
  std::map<std::pair<const Area*, uint32_t>, std::unique_ptr<FileControl>> files;
  int32_t stale_tenths = 0;     // 0: off
  uint32_t hold_pause_ms = 55;  // pause between passes of a wait (one clock tick)
  bool exit_step_added = false;
  size_t build_budget = 64u << 20;   // bytes of sort entries BUILD keeps in memory
  std::array<uint8_t, 256> upper{};  // the case map of case-insensitive keys
  bool upper_ready = false;
  std::map<platform::Handle, Change*> changing;  // handles whose writes a change holds
  std::map<std::string, std::pair<platform::Handle, int>> folder_locks;  // folder -> handle, holders
  // A checkpoint follows this many journal records, or records of this many bytes.
  uint32_t checkpoint_every = 1024;
  uint64_t checkpoint_bytes = 4u << 20;
  uint64_t journal_read_limit = kJournalReadLimit;  // records of one generation beyond it: refused
  uint32_t share_wait_ms = 10000;                 // how long SHARE waits for a file held alone
  uint32_t lock_deadline_ms = 0;  // how long a wait for a lock lasts (0: until it is given)
  bool views = true;              // local files are read through views (files/file_view.h)
  uint64_t writes = 0;  // this station's writes to any file, counted
};

}  // namespace tagset::files
