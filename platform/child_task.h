// ChildTask: a piece of work done in a process of its own, so that whatever memory it
// takes (the libraries it loads, their caches) goes back to the system, whole, when it
// ends, and the program's own memory stays as small as it was. The child sends its
// output to the program as it makes it and a short result at its end; the program
// takes both while it waits, and can stop the child at any time.
//
// The child starts as a copy of the program: it may read everything the program had
// (open files among it), but it must not touch the terminal or the program's files'
// locks. Its standard input and output go to /dev/null, its signals are as at a
// program's start, it ends when the program ends, and it ends without running any of
// the program's exit steps.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagset::platform {

class ChildTask {
 public:
  // In the child: hands the program the next bytes of the output; false once the
  // program no longer takes them.
  using Output = std::function<bool(std::string_view)>;
  // In the child: the work, sending its output; what it returns is its result.
  using Work = std::function<std::string(const Output& out)>;

  enum class State : uint8_t {
    kIdle,     // none started
    kRunning,  // working
    kDone,     // ended with its result: result()
    kFailed,   // ended without one (it died, or was stopped): failure() says how ("was
               // stopped", "ended with signal 11 (Segmentation fault)")
  };

  ChildTask() = default;
  ~ChildTask();  // a child still running is stopped
  ChildTask(const ChildTask&) = delete;
  ChildTask& operator=(const ChildTask&) = delete;

  // Starts `work` in a child. False when no process can be made (the caller may then
  // do the work itself); a task still running is stopped first.
  bool start(const Work& work);
  // Takes what the child sends, output to `take`, for up to `timeout_ms` (0: only
  // what is there) or until it ends. When `take` refuses output, the child is stopped.
  State wait(int timeout_ms, const Output& take);
  State state() const { return state_; }
  const std::string& result() const { return result_; }
  const std::string& failure() const { return failure_; }
  // Ends a running child at once.
  void stop();

 private:
  bool read_some(const Output& take);  // false at the end of the child's output
  void reap(bool wait);

  State state_ = State::kIdle;
  pid_t child_ = -1;
  int fd_ = -1;                // the child's output and result, framed
  std::vector<char> buffer_;  // bytes read and not yet taken
  std::string result_, failure_;
  bool ended_ = false;  // the end of the child's output was read
};

}  // namespace tagset::platform
