// MemPrinter: an in-memory standard printer for tests. It keeps every byte it
// takes, counts print jobs, and can be told to fail the next writes with a
// device error (optionally after taking the first bytes of a write).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/printer.h"

namespace tagset::platform {

class MemPrinter final : public Printer {
 public:
  PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;

  // After `after` more good writes, the next `writes` writes fail with `error`; each
  // takes the first `accept` bytes before failing (a device stopping mid-write).
  void fail_next(int writes, uint8_t error = dos::kDeviceNotReady, size_t accept = 0, int after = 0);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  void clear() { bytes_.clear(); }
  int writes() const { return writes_; }          // write calls, failed ones included
  int jobs_ended() const { return jobs_ended_; }  // end_job calls that ended a job with bytes

 private:
  std::vector<uint8_t> bytes_;
  int writes_ = 0;
  int jobs_ended_ = 0;
  bool job_open_ = false;
  int good_left_ = 0;
  int failures_left_ = 0;
  uint8_t failure_error_ = dos::kDeviceNotReady;
  size_t failure_accept_ = 0;
};

}  // namespace tagset::platform
