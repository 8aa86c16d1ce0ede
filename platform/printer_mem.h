// MemPrinter: an in-memory standard printer for tests. It keeps every byte it
// takes and every job it prints whole, and can be told to fail writes with a
// device error (optionally after taking the first bytes of a write), to fail
// jobs when they are handed over, and to take time on a clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/printer.h"

namespace tagset::platform {

class MemPrinter final : public Printer {
 public:
  // With a clock, writes and hand-overs that take time move it on.
  explicit MemPrinter(ManualClock* clock = nullptr) : clock_(clock) {}

  void begin_job() override;
  PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;
  JobStatus wait_job(int timeout_ms) override;
  void retry_job() override;
  void drop_job() override;

  // After `after` more good writes, the next `writes` writes fail with `error`; each
  // takes the first `accept` bytes before failing (a device stopping mid-write).
  void fail_next(int writes, uint8_t error = dos::kDeviceNotReady, size_t accept = 0, int after = 0);
  // The next `runs` hand-overs (a job's first or a retry) fail with `error` when they finish.
  void fail_jobs(int runs, uint8_t error = dos::kDeviceNotReady);
  // Every write takes `write_ms` of the clock; every hand-over runs for `job_ms`.
  void take_time(uint32_t write_ms, uint32_t job_ms);
  // Where it says the jobs go (by default the file PRINTER.OUT), and why failures fail.
  void set_destination(PrinterDestination d) { destination_ = std::move(d); }
  void set_failure_reason(std::string reason) { reason_ = std::move(reason); }
  PrinterDestination destination() const override { return destination_; }
  std::string failure_reason() const override { return reason_; }

  // Every byte taken, in order, jobs one after another.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // The jobs printed whole (a hand-over that finished well), each with its bytes.
  const std::vector<std::string>& jobs() const { return jobs_; }
  void clear() {
    bytes_.clear();
    jobs_.clear();
  }
  int writes() const { return writes_; }          // write calls, failed ones included
  int jobs_ended() const { return jobs_ended_; }  // end_job calls that ended a job with bytes
  int runs() const { return runs_; }              // hand-overs, retries included
  int jobs_dropped() const { return dropped_; }   // failed or running jobs given up

 private:
  void hand_over();
  void finish_run();

  ManualClock* clock_;
  std::vector<uint8_t> bytes_;
  std::vector<std::string> jobs_;
  std::string job_;  // the bytes of the current (or last ended) job
  bool job_open_ = false;
  JobStatus status_;
  uint64_t run_left_ms_ = 0;
  int writes_ = 0, jobs_ended_ = 0, runs_ = 0, dropped_ = 0;
  int good_left_ = 0, failures_left_ = 0, job_failures_left_ = 0;
  uint8_t failure_error_ = dos::kDeviceNotReady, job_failure_error_ = dos::kDeviceNotReady;
  size_t failure_accept_ = 0;
  uint32_t write_ms_ = 0, job_ms_ = 0;
  PrinterDestination destination_{false, "PRINTER.OUT"};
  std::string reason_;
};

}  // namespace tagset::platform
