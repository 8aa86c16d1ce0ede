// BuildDuplicateLog: the duplicate report of BUILD (the .BLD file beside the data file), created at
// the first duplicate of a BUILD and shared by all keys of that BUILD. Lines end
// with carriage return and line feed.
#pragma once
#include <cstdint>
#include <string>

#include "files/file_control.h"

namespace tagset::files {

class BuildDuplicateLog {
 public:
  BuildDuplicateLog(std::string data_path, std::string path) : data_path_(std::move(data_path)), path_(std::move(path)) {}
  ~BuildDuplicateLog();
  BuildDuplicateLog(const BuildDuplicateLog&) = delete;
  BuildDuplicateLog& operator=(const BuildDuplicateLog&) = delete;
  // Records `rec` as a duplicate in the group that starts with record `first`.
  void duplicate(const KeyControl& k, uint32_t first, uint32_t rec);
  bool found() const { return found_; }

 private:
  std::string data_path_, path_;
  platform::Handle handle_ = -1;
  uint64_t size_ = 0;
  const KeyControl* current_key_ = nullptr;
  int keys_ = 0;
  uint32_t group_first_ = 0;
  bool found_ = false;
};

}  // namespace tagset::files
