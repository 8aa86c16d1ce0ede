// What the system's spooler says about one of its queues, asked over IPP through
// libcups: for the queue list and for a print job's failure.
#pragma once
#include <string>

namespace tagset::print {

struct QueueState {
  bool known = false;  // the spooler answered
  bool stopped = false;
  bool accepting = true;
  std::string message;  // printer-state-message ("Out of labels"); may be empty
  // "stopped: Out of labels", "not accepting jobs", or the message alone.
  std::string words() const;
};

QueueState queue_state(const std::string& queue);

}  // namespace tagset::print
