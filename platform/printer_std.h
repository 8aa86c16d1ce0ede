// StandardPrinter: the real standard printer, a destination chosen by TRLPRN.
//   unset      the bytes are appended to PRINTER.OUT in the user's own data folder
//              (platform/user_folders.h), never in the data folder, which others
//              share; the folder is made when missing, and a link there is refused
//   a path     the bytes are appended to that file or device (a link is followed:
//              the user chose it)
//   |command   each job goes to the standard input of `/bin/sh -c command`
// Bytes are sent as given. A job is spooled as it is written (platform/spool.h) and
// handed over whole when it ends: a file or device is opened then and takes the job
// while wait_job feeds it; a command is started then and runs on its own (in its own
// process group, its output thrown away but for the last line of its standard error,
// kept to say why it failed) while wait_job feeds it and waits for its exit. Every
// failure of the destination is a printer device error (2, not ready) of the job: a
// destination that cannot be opened or written, a command that cannot start, stops
// reading before it has the whole job, or exits with a status other than 0. A retry
// of a failed job sends a file or device the bytes it has not yet taken and runs the
// command again with the whole job; dropping a running job ends the command (SIGTERM,
// then SIGKILL). A job the spool could not keep is printed nowhere: take_message()
// says why.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/printer.h"
#include "platform/spool.h"

namespace tagset::platform {

class StandardPrinter final : public Printer {
 public:
  // `setting`: the value of TRLPRN, or nullopt when it is not set.
  explicit StandardPrinter(std::optional<std::string> setting);
  // The last job ends with the printer: it is handed over and given a few seconds.
  ~StandardPrinter() override;
  StandardPrinter(const StandardPrinter&) = delete;
  StandardPrinter& operator=(const StandardPrinter&) = delete;

  void begin_job() override;
  PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;
  JobStatus wait_job(int timeout_ms) override;
  void retry_job() override;
  void drop_job() override;
  std::string take_message() override;

  bool is_command() const { return command_; }
  // The path, or the command; with TRLPRN unset the full path of PRINTER.OUT (empty
  // when the user has no home folder: every job then fails).
  const std::string& target() const { return target_; }
  PrinterDestination destination() const override { return {command_, target_}; }
  std::string failure_reason() const override { return reason_; }

 private:
  bool open_file();
  bool close_file();  // false when the close reported a failure
  void hand_over();   // the ended job to its destination, from the first byte not taken
  void start_command();
  // Writes spooled bytes while the destination takes them, until the job is given or
  // `until_ms` has come; false when the destination failed.
  bool feed(uint64_t until_ms);
  void read_errors();  // what the command wrote to its standard error so far
  void finish(bool ok);
  void fail_because(const std::string& what, int error_number);

  bool command_ = false;
  bool own_file_ = false;  // TRLPRN unset: target_ is the program's own PRINTER.OUT
  std::string target_;
  bool job_open_ = false;
  Spool spool_;         // the job's bytes, until it has been printed
  uint64_t fed_ = 0;    // spooled bytes the destination has taken
  JobStatus status_;
  int fd_ = -1;       // the file, or the command's input, while the job is fed to it
  pid_t child_ = -1;  // the running command (its own process group)
  bool feed_failed_ = false;
  std::string message_;
  int errors_fd_ = -1;       // the running command's standard error
  std::string error_tail_;   // the end of what it wrote there
  std::string reason_;       // why the last failure happened
};

}  // namespace tagset::platform
