// StandardPrinter: the real standard printer, a destination chosen by TRLPRN.
//   unset      the bytes are appended to PRINTER.OUT in the current folder
//   a path     the bytes are appended to that file or device
//   |command   the bytes go to the standard input of `/bin/sh -c command`
// A print job starts at its first byte and ends at end_job(): the file is closed,
// or the command's input is closed and its exit status collected. Bytes are
// written as given. Every failure is a printer device error (2, not ready):
// a destination that cannot be opened, a command that cannot start or stops
// reading. A command that exits non-zero is only seen when its job ends; that
// failure is reported by the next write, before it sends anything.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/printer.h"

namespace tagset::platform {

class StandardPrinter final : public Printer {
 public:
  // `setting`: the value of TRLPRN, or nullopt when it is not set.
  explicit StandardPrinter(std::optional<std::string> setting);
  ~StandardPrinter() override;
  StandardPrinter(const StandardPrinter&) = delete;
  StandardPrinter& operator=(const StandardPrinter&) = delete;

  static std::optional<std::string> setting_from_environment();

  PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;

  bool is_command() const { return command_; }
  const std::string& target() const { return target_; }  // the path, or the command

 private:
  bool start_job();
  void stop_job();  // closes the destination; false status kept in job_failed_

  bool command_ = false;
  std::string target_;
  int fd_ = -1;
  pid_t child_ = -1;
  bool job_failed_ = false;
};

}  // namespace tagset::platform
