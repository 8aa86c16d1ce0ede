// Spool: the bytes of one print job, kept from its first write until it has been
// printed, so that it can be handed over, and handed over again, after it has ended.
// Its memory does not grow with the job: the first bytes stay in a small buffer, and
// a job larger than that goes, in pieces of the buffer's size, to a temporary file
// with no name in the temporary folder (platform/temporary_file.h), which goes with the
// spool. A job that finds no room there (a full disk, a folder missing or not
// writable) is spoiled: it takes no more bytes and error() says why, so that the user
// is told before anything of it is printed. clear() gives the memory and the file back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temporary_file.h"

namespace tagset::platform {

class Spool {
 public:
  static constexpr size_t kMemory = 64 * 1024;

  // `folder`: where the file is made when one is needed; empty: the temporary folder
  // at that time. `memory`: the bytes kept in memory (at least 1).
  explicit Spool(std::string folder = {}, size_t memory = kMemory);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // False when the bytes could not be kept (then or before): the job is spoiled.
  bool append(const void* data, size_t length);
  bool append(std::string_view bytes) { return append(bytes.data(), bytes.size()); }

  uint64_t size() const { return file_.size() + tail_.size(); }
  bool empty() const { return size() == 0; }
  bool spoiled() const { return !error_.empty(); }
  // Why the job is spoiled, as a sentence for the user; empty when it is not.
  const std::string& error() const { return error_; }

  // Up to `max` bytes from `at` on, as a view that stands until the next call; empty
  // past the end, or when the file could not be read (the job is then spoiled).
  std::string_view read(uint64_t at, size_t max = kMemory);

  // Empties the spool: the memory and the file are given back, and it is no longer spoiled.
  void clear();

  // The job as it ended: true when there is something to hand over. A spoiled job is
  // given back and why it was spoiled put in *why; nothing is then printed of it.
  bool ended(std::string* why);

 private:
  bool to_file();  // the bytes in memory go to the end of the file
  void spoil(const std::string& problem);

  std::string folder_;
  size_t memory_;
  TemporaryFile file_;      // the first bytes (none while it is not open)
  std::vector<char> tail_;  // the bytes after them, not yet in the file
  std::vector<char> piece_; // the last piece read from the file
  std::string error_;
};

}  // namespace tagset::platform
