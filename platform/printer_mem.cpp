#include "platform/printer_mem.h"

#include <algorithm>

namespace tagset::platform {

PrinterStatus MemPrinter::write(const uint8_t* data, size_t length) {
  ++writes_;
  if (good_left_ > 0) {
    --good_left_;
  } else if (failures_left_ > 0) {
    --failures_left_;
    const size_t taken = std::min(failure_accept_, length);
    bytes_.insert(bytes_.end(), data, data + taken);
    if (taken > 0) job_open_ = true;
    return PrinterStatus{false, failure_error_, taken};
  }
  bytes_.insert(bytes_.end(), data, data + length);
  if (length > 0) job_open_ = true;
  return PrinterStatus{};
}

void MemPrinter::end_job() {
  if (job_open_) ++jobs_ended_;
  job_open_ = false;
}

void MemPrinter::fail_next(int writes, uint8_t error, size_t accept, int after) {
  good_left_ = after;
  failures_left_ = writes;
  failure_error_ = error;
  failure_accept_ = accept;
}

}  // namespace tagset::platform
