// ReportState: the report layer's state for one run (Runtime::layer<ReportState>()):
// the re-entry guards of page headers and footers, the print job and the open file
// outputs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tagset::report {

// A report printing to a file. Its control block holds kFirstFileHandle + its index.
struct FileOutput {
  bool in_use = false;
  platform::Handle fs = -1;    // the platform's handle
  uint64_t position = 0;       // where the next write goes
  std::string path;            // full path name
  uint8_t* control = nullptr;  // the owning report's control block
};

inline constexpr int16_t kFirstFileHandle = 5;

struct ReportState {
  bool in_header = false;          // print_header is running: an inner call does nothing
  bool in_footer = false;          // likewise for print_footer
  bool job_hooks = false;          // print jobs end at key waits and at exit (set up once)
  bool job_open = false;           // a print job has begun and not yet ended
  bool seeing_job_through = false; // the ended job is being waited for
  bool job_write_failed = false;   // a write of the open job was let fail (or ignored)
  bool files_exit_step = false;    // the step that closes report files at exit is registered
  std::vector<FileOutput> files;
};

ReportState& state();

}  // namespace tagset::report
