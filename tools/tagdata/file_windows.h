// A file the checker reads a window at a time, with the journal's writes to it laid
// over, so that it holds no more of a file than a window, however large the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/tagdata/check.h"

namespace tagset::tagdata {

class FileWindows {
 public:
  // `file`: the file's number in the journal (0 the data file, n key n). A read that
  // goes on from within the last window or where it ended reads a window twice as
  // large, up to `largest`; any other reads only what is asked.
  FileWindows(platform::FileSystem& fs, const std::string& path, const JournalView& journal, uint8_t file,
              size_t largest);
  ~FileWindows();
  FileWindows(const FileWindows&) = delete;
  FileWindows& operator=(const FileWindows&) = delete;

  bool opened() const { return h_ >= 0; }
  // The file's length as it will be once the journal is applied.
  uint64_t size() const { return size_; }
  // The n bytes at `at` (zeros past the end), valid until the next call. False
  // (and nothing read) when the file would not read.
  const uint8_t* at(uint64_t offset, size_t n);
  bool failed() const { return failed_; }

 private:
  platform::FileSystem& fs_;
  platform::Handle h_ = -1;
  std::vector<const JournalView::Write*> writes_;  // the journal's writes to this file, in order
  size_t largest_, window_ = 0;
  uint64_t size_ = 0, file_size_ = 0;
  std::vector<uint8_t> bytes_;
  uint64_t from_ = 0;
  bool loaded_ = false, failed_ = false;
};

}  // namespace tagset::tagdata
