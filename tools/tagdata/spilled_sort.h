// Sorting more than memory should hold: byte strings are gathered up to a budget,
// sorted, and written out as sorted runs to a temporary file (in $TMPDIR, else /tmp,
// removed at once, so that nothing is left behind however the tool ends), then
// merged; only the entries under way and a buffer a run stay in memory. Entries are
// ordered as unsigned bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tagset::tagdata {

class SpilledSort {
 public:
  // Entries of up to 65,535 bytes; `memory` is what the gathered entries may take.
  explicit SpilledSort(size_t memory = size_t{16} << 20);
  ~SpilledSort();
  SpilledSort(const SpilledSort&) = delete;
  SpilledSort& operator=(const SpilledSort&) = delete;

  // False when the temporary file cannot be made or written (error() says why).
  bool add(std::string_view entry);
  // After the last add: false as add.
  bool finish();
  // The next entry in order into *entry; false after the last one, or when the file
  // cannot be read (error() then says why).
  bool next(std::string* entry);

  const std::string& error() const { return error_; }
  size_t runs() const { return runs_.size(); }

 private:
  struct Run;
  bool spill();
  bool write(const void* bytes, size_t n);
  bool flush();
  bool refill(Run& r);
  bool advance(Run& r);
  void order_gathered();

  size_t memory_;
  std::string gathered_;                             // the entries, one after another
  std::vector<std::pair<uint32_t, uint16_t>> index_;  // where each starts, its length
  size_t served_ = 0;                                 // with no runs: entries handed out
  int fd_ = -1;
  uint64_t written_ = 0;
  std::string out_;  // written in pieces of a MiB
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<Run*> heap_;
  bool finished_ = false;
  std::string error_;
};

}  // namespace tagset::tagdata
