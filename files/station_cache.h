// What a station keeps of an open file between statements: the data file's header
// as it last read it under the header lock, and the key headers, nodes and records
// read since. Every change of records or keys by any station is made under the
// header lock and rewrites the header with a new change stamp, so all of it stands
// for as long as the header reads back byte for byte the same and this station has
// written nothing itself but its own changes, whose bytes what is kept takes as they
// are written; the first difference drops it all.
//
// A shared file on a local disk can be checked without the header lock: a read of
// the header sees every change another station has finished. A statement whose
// answer lies wholly in what is kept then takes no lock; any other takes it once.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "files/data_format.h"
#include "files/file_view.h"
#include "platform/files.h"

namespace tagset::files {

struct FileControl;
struct KeyControl;

// Fixed-size blocks (nodes, records) by number, up to a number of them, the oldest
// giving way.
class BlockRing {
 public:
  explicit BlockRing(size_t slots = 64) : slots_(slots) {}
  const uint8_t* find(uint32_t number) const;
  void put(uint32_t number, const uint8_t* bytes, size_t size);
  // Block m lying at first + (m - 1) * size in its file: the kept blocks that the
  // write of n bytes at `at` reaches take its bytes; a whole block is kept as written.
  void write(uint64_t first, uint64_t at, const uint8_t* bytes, size_t n, size_t size);
  // The same for blocks kept only: a block not kept stays out.
  void refresh(uint64_t first, uint64_t at, const uint8_t* bytes, size_t n, size_t size);
  void clear();
  // As clear(), and the memory of the blocks is freed: the bytes it held.
  size_t release();

 private:
  size_t slots_;
  std::vector<uint32_t> numbers_;             // by slot; 0: empty
  std::unordered_map<uint32_t, size_t> at_;  // number -> slot
  std::vector<uint8_t> bytes_;
  size_t size_ = 0, next_ = 0;
};

// Nodes kept of each key: enough for the inner levels of a key of a million entries
// and the leaves one statement's descents pass through.
inline constexpr size_t kKeptNodes = 4096;

struct StationCache {
  bool valid = false;  // `header` is the file's header as last read under the lock
  std::array<uint8_t, kHeaderSize> header{};
  uint64_t writes = 0;  // this station's count of writes when it was filled
  const uint64_t* station_writes = nullptr;  // that count now (FileTable::writes)
  bool local = false;   // the data file lies on a local disk
  const uint8_t* header_view = nullptr;  // its header, mapped (null: read it)
  FileView view;         // the whole file, where it is local (files/file_view.h)
  BlockRing records;    // record prefix and data
  std::vector<uint8_t> scratch;  // a record being read
  // The journal's generation and record up to which what is kept stands: another
  // station's changes, read from the journal, are laid over it instead of dropping it.
  uint64_t journal_generation = 0;
  uint32_t journal_sequence = 0;
};

// Drops everything kept of the file (at open and close).
void drop_kept(FileControl& fc);
// After a file was opened: whether it lies on a local disk, where its header can be
// looked at without the lock (mapped where the system allows). And the opposite at close.
void start_keeping(FileControl& fc);
void stop_keeping(FileControl& fc);
// At the start of a statement on a file opened alone: what was kept stands unless
// this station wrote since (no other station writes the file meanwhile).
void revalidate_alone(FileControl& fc);
// After the header was read under the lock: what was kept stands when the header is
// unchanged and this station wrote nothing since, or when the changes the journal
// holds since then, laid over it, bring it to that header; else it is dropped.
void note_header_read(FileControl& fc, const uint8_t* raw);
// What is kept takes in this station's own change, just committed: it stands at the
// journal's last record.
void note_committed(FileControl& fc);
// True when what is kept may be used, and added to, now.
bool kept_usable(const FileControl& fc);
// A shared file on a local disk whose header, read without the lock, is still the
// one everything kept stands for.
bool header_unchanged(FileControl& fc);
// The header's bytes from its view into `raw`: false when there is none, or the file
// was cut short under it (the view is given up then; the caller reads the file).
bool header_through_view(FileControl& fc, uint8_t* raw);

// Nodes and records kept; null when not kept or not usable.
const uint8_t* kept_node(const KeyControl& k, uint32_t n);
void keep_node(KeyControl& k, uint32_t n, const uint8_t* bytes);
const uint8_t* kept_record(const FileControl& fc, uint32_t n);
void keep_record(FileControl& fc, uint32_t n, const uint8_t* bytes);

// Counts this station's writes (every write to any file moves it on).
void note_write();
// A write of handle `h` that the change of `fc` holds: counted, and what is kept of
// `fc` (if it was usable) takes the bytes and stays usable. The key headers are
// checked at the commit (files/commit.cpp).
void keep_written(FileControl* fc, platform::Handle h, uint64_t at, const uint8_t* bytes, size_t n);

}  // namespace tagset::files
