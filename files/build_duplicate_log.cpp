/*
 * Appends duplicates to a text report as they arrive, with a heading for each change of key and a
 * group's first record written ahead of its duplicates.
 */
#include "files/build_duplicate_log.h"

#include "files/internal.h"

namespace tagset::files {

BuildDuplicateLog::~BuildDuplicateLog() {
  if (handle_ >= 0) fs().close(handle_);
}

void BuildDuplicateLog::duplicate(const KeyControl& k, uint32_t first, uint32_t rec) {
  std::string text;
  if (handle_ < 0) {
    if (platform::DosError e = fs().create(path_, platform::Share::kDenyWrite, &handle_)) raise_dos(path_, e, -1);
    take_owner_of(handle_, data_path_);
  }
  if (current_key_ != &k) {
    text += std::string(keys_ > 0 ? "\r\n" : "") + "The Following record numbers are duplicates for:\r\n";
    text += key_file_name(data_path_, k) + "\r\n";
    current_key_ = &k;
    ++keys_;
    // Records count from 1, so 0 makes the new key list its group's first record even if the
    // previous key's group began with the same one.
    group_first_ = 0;
  }
  // Calls (3, 7) and then (3, 9) list 3, 7, 9.
  if (group_first_ != first) {
    text += "\r\nRECORD NUMBER: " + std::to_string(first) + "\r\n";
    group_first_ = first;
  }
  text += "RECORD NUMBER: " + std::to_string(rec) + "\r\n";
  write_raw(path_, handle_, size_, text.data(), text.size());
  size_ += text.size();
  found_ = true;
}

}  // namespace tagset::files
