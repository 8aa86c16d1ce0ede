// Platform: the bundle of services one run of the program uses.
// The real program fills it with the POSIX and terminal backends; tests fill it
// with in-memory ones.
#pragma once
#include <atomic>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace tagset::platform {

struct Platform {
  Clock* clock = nullptr;
  Terminal* terminal = nullptr;
  FileSystem* files = nullptr;
  Printer* printer = nullptr;
};

// Raised asynchronously (SIGINT, Ctrl-C typed at the terminal); acted on only at polls.
std::atomic<bool>& break_flag();
// The number of a SIGTERM or SIGHUP that asked the program to end, or 0.
std::atomic<int>& termination_request();

}  // namespace tagset::platform
