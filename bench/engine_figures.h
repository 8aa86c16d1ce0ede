// Figures of the keyed-file engine on its own, through the file statements, in the
// current folder (NAMES shared, with its key).
#pragma once
#include <cstdint>
#include <string>

namespace tagset::bench {

// Rebuilds the NAMES key (the file is opened alone for it).
void build_names_key();
// Committed ADDs into the shared file, by a station that stays open between batches.
class Adder {
 public:
  Adder();
  ~Adder();
  // ADDs people first..first+count-1; seconds taken.
  double add(uint32_t first, uint32_t count);
  // Commits, writes, reads and locks per ADD so far.
  std::string detail() const;

 private:
  struct Impl;
  Impl* impl_;
  uint32_t added_ = 0;
};
// What a commit cannot go below: a write of 2,000 bytes into a file whose room is
// written beforehand, then fdatasync, in the current folder, as the journal commits.
class BareSync {
 public:
  BareSync();
  ~BareSync();
  // `count` writes and syncs; seconds taken.
  double sync(uint32_t count);

 private:
  int fd_ = -1;
  uint64_t at_ = 0;
};

// Calls that reach the disk per statement of the common reads and changes of a
// file of `records` people: GET by key, a page of a browse, DELETE.
std::string engine_detail(uint32_t records);

}  // namespace tagset::bench
