// CupsPrinter: the standard printer when it is a queue of the system's print spooler,
// reached through libcups. A job is spooled as it is written (platform/spool.h: its
// memory does not grow with the job) and, when it ends, handed to the queue as one
// print job: as PDF (the spooler's filters make the printer's language of it)
// or as raw bytes for the printer as they are. wait_job then follows the job in the
// spooler until it is printed. It fails, as a printer device error (2, not ready)
// with failure_reason() in the queue's own words, when the spooler refuses it, when it
// is stopped, cancelled or aborted there, or while the queue itself is stopped (a job
// left waiting on a stopped queue would print at some unknown time, or never). A
// retry asks again, and sends the job anew when the spooler no longer has it;
// dropping a job that is still in the spooler cancels it there. A job the spool could
// not keep is sent nowhere: take_message() says why.
#pragma once
#include <cstdint>
#include <string>

#include "platform/printer.h"
#include "platform/spool.h"

namespace tagset::print {

class CupsPrinter final : public platform::Printer {
 public:
  // `queue`: "" for the spooler's default queue. `pdf`: the jobs are PDF, else raw.
  CupsPrinter(std::string queue, bool pdf);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  void begin_job() override;
  platform::PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;
  platform::JobStatus wait_job(int timeout_ms) override;
  void retry_job() override;
  void drop_job() override;
  // "queue labels": the queue the last job went to (the default, as it was looked up).
  platform::PrinterDestination destination() const override;
  std::string failure_reason() const override { return reason_; }
  std::string take_message() override;

  const std::string& queue() const { return queue_; }

 private:
  void submit();
  void fail(const std::string& why);
  void look();  // the job's state in the spooler, and its queue's

  std::string queue_;
  bool pdf_;
  std::string destination_;  // the queue the job went to (the default, looked up, when queue_ is "")
  platform::Spool spool_;  // the job's bytes, until it has been printed
  std::string message_;
  bool job_open_ = false;
  int job_id_ = 0;  // in the spooler; 0: none
  platform::JobStatus status_;
  std::string reason_;
};

}  // namespace tagset::print
