// Printer: the standard printer device (DOS handle 4), which takes print jobs.
//
// A job begins (begin_job, or the first write outside a job), takes bytes (write)
// and ends (end_job), which hands it to the destination. A destination may go on
// working after that (a command still printing): wait_job says how the ended job
// is getting on; after a failure retry_job hands the same bytes over once more,
// and drop_job gives the job up (a command still running is ended). One job at a
// time: a job that begins while the last one still runs first waits for it.
//
// A write either succeeds whole or fails with a device error number (0 to 12,
// as the critical-error dialog shows them: 2 not ready, 9 out of paper, ...).
// A failed write may have taken the first `written` bytes; a retry sends the rest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tagset::platform {

struct PrinterStatus {
  bool ok = true;
  uint8_t device_error = 0;  // valid when !ok
  size_t written = 0;        // when !ok: bytes the device took before it failed
};

enum class JobState : uint8_t {
  kIdle,     // nothing under way: the last job was printed, or dropped
  kRunning,  // the destination still works on the ended job
  kFailed,   // the ended job failed: retry_job or drop_job
};

struct JobStatus {
  JobState state = JobState::kIdle;
  uint8_t device_error = 0;  // valid when kFailed
};

// Where the jobs go, named as the user named it: a file or a device, or a command.
struct PrinterDestination {
  bool command = false;
  std::string name;  // "out.pdf", "/dev/usb/lp0", "lp -d labels"
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void begin_job() = 0;
  virtual PrinterStatus write(const uint8_t* data, size_t length) = 0;
  // Ends the current job and hands it over; returns at once. No job open: nothing happens.
  virtual void end_job() = 0;
  // Waits up to `timeout_ms` (0: only looks) for the ended job to finish.
  virtual JobStatus wait_job(int timeout_ms) = 0;
  // After kFailed: hands the whole job over again, from the bytes it was given.
  virtual void retry_job() = 0;
  // Gives up the ended job: a failed one is forgotten, a running one is stopped.
  virtual void drop_job() = 0;

  virtual PrinterDestination destination() const { return {}; }
  // Why the last write or job failed, in words for the user ("out.pdf: Permission
  // denied"; a command's last line of standard error and its exit status); empty when
  // nothing failed or the reason is not known.
  virtual std::string failure_reason() const { return {}; }
  // Why the last job ended printed nothing when no device error says it (its bytes
  // could not be kept), once; empty otherwise.
  virtual std::string take_message() { return {}; }
};

}  // namespace tagset::platform
