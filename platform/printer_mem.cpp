#include "platform/printer_mem.h"

#include <algorithm>

namespace tagset::platform {

void MemPrinter::begin_job() {
  while (status_.state == JobState::kRunning) wait_job(1000);
  status_ = JobStatus{};
  job_.clear();
  job_open_ = true;
}

PrinterStatus MemPrinter::write(const uint8_t* data, size_t length) {
  if (!job_open_) begin_job();
  ++writes_;
  if (clock_ != nullptr) clock_->advance_ms(write_ms_);
  size_t taken = length;
  PrinterStatus st;
  if (good_left_ > 0) {
    --good_left_;
  } else if (failures_left_ > 0) {
    --failures_left_;
    taken = std::min(failure_accept_, length);
    st = PrinterStatus{false, failure_error_, taken};
  }
  bytes_.insert(bytes_.end(), data, data + taken);
  job_.append(reinterpret_cast<const char*>(data), taken);
  return st;
}

void MemPrinter::end_job() {
  if (!job_open_) return;
  job_open_ = false;
  if (job_.empty()) return;
  ++jobs_ended_;
  hand_over();
}

void MemPrinter::hand_over() {
  ++runs_;
  status_ = JobStatus{JobState::kRunning, 0};
  run_left_ms_ = job_ms_;
  if (run_left_ms_ == 0) finish_run();
}

void MemPrinter::finish_run() {
  if (job_failures_left_ > 0) {
    --job_failures_left_;
    status_ = JobStatus{JobState::kFailed, job_failure_error_};
  } else {
    jobs_.push_back(job_);
    status_ = JobStatus{};
  }
}

JobStatus MemPrinter::wait_job(int timeout_ms) {
  if (status_.state != JobState::kRunning) return status_;
  const uint64_t step = std::min<uint64_t>(run_left_ms_, static_cast<uint64_t>(std::max(timeout_ms, 0)));
  if (clock_ != nullptr) clock_->advance_ms(step);
  run_left_ms_ -= step;
  if (run_left_ms_ == 0) finish_run();
  return status_;
}

void MemPrinter::retry_job() {
  if (status_.state == JobState::kFailed) hand_over();
}

void MemPrinter::drop_job() {
  if (status_.state != JobState::kIdle) ++dropped_;
  status_ = JobStatus{};
}

void MemPrinter::fail_next(int writes, uint8_t error, size_t accept, int after) {
  good_left_ = after;
  failures_left_ = writes;
  failure_error_ = error;
  failure_accept_ = accept;
}

void MemPrinter::fail_jobs(int runs, uint8_t error) {
  job_failures_left_ = runs;
  job_failure_error_ = error;
}

void MemPrinter::take_time(uint32_t write_ms, uint32_t job_ms) {
  write_ms_ = write_ms;
  job_ms_ = job_ms;
}

}  // namespace tagset::platform
