// Where an export writes: the place the user points at. A symbolic link is followed
// to its target; a device or FIFO is written in place; a regular file (or a new one)
// is written as a temporary file in its own folder and renamed over it when complete,
// with the old file's mode, so a failed export never leaves half a list behind.
#pragma once
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace tagset::platform {
class ReplacementFile;
}  // namespace tagset::platform

namespace tagset::tagdata {

class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the place `path` names; false with the reason in `problem`.
  bool open(const std::string& path, std::string* problem);
  std::ostream& stream() { return *stream_; }
  // Why the first write that failed did (the disk full, a reader that went away, ...);
  // "" while every write has gone through.
  std::string write_error() const;
  // Finishes a complete export: flushes, and puts a temporary file in its place.
  bool commit(std::string* problem);
  // Drops a failed export's temporary file (a device or FIFO keeps what it got).
  void abandon();

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
  int fd_ = -1;
  std::string target_;  // the file finally written, symbolic links followed
  std::unique_ptr<platform::ReplacementFile> replacement_;  // none when written in place
};

}  // namespace tagset::tagdata
