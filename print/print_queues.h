// The printer queues of the system's print spooler (CUPS, through libcups; the
// CUPS_SERVER variable and the user's lpoptions choose the server and the default, as
// for lp): what PRINTER SETUP lists, each with its state as the spooler words it.
#pragma once
#include <string>
#include <vector>

namespace tagset::print {

struct PrintQueue {
  std::string name;
  bool is_default = false;
  std::string state;    // "idle", "printing", "stopped"
  std::string message;  // the spooler's message about the queue ("Out of labels"); may be empty
  std::string info;     // its description, as lpadmin -D gave it
};

// Sorted by name. Empty when there are none; *error then says why when the spooler
// could not be asked (it is not running, the server cannot be reached).
std::vector<PrintQueue> system_queues(std::string* error);

}  // namespace tagset::print
