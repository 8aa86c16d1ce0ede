// What `tagdata check` finds wrong with NAMES.DAT (and its key and journal files) in
// a file system in memory.
#pragma once
#include <string>
#include <vector>

#include "platform/mem_files.h"
#include "tools/tagdata/check.h"

namespace tagset::testing {

inline std::vector<std::string> findings(platform::MemFileSystem& fs) {
  tagdata::CheckResult r;
  tagdata::check_data_file("/mem", "NAMES.DAT", "", &r, &fs);
  return r.findings;
}

}  // namespace tagset::testing
