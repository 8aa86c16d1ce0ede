// Signals seen by the terminal backend, and the self-pipe that ends its waits.
//
// The handlers set flags and write one byte to the pipe (all async-signal-safe):
//   SIGINT          the break flag
//   SIGTERM, SIGHUP termination_request(); a second one while the first is still
//                   unanswered puts the terminal back at once and ends the process
//   SIGWINCH        resized: repaint        SIGCONT  continued: raw mode again, repaint
//   SIGTSTP         put the terminal back, then stop; continued: as SIGCONT
//   every other signal whose default action ends the process (SIGSEGV, SIGABRT,
//   SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the real-time signals, ...), where the default
//   action is in force when the handlers are installed (not where the signal is ignored or
//   someone else handles it): put the terminal back, then die of the signal as before
#pragma once
#include <string>

namespace tagset::platform::terminal_signals {

// The read end of the self-pipe (non-blocking), created on first use; -1 if it cannot be.
int wake_fd();
// Makes a wait on wake_fd() end (async-signal-safe). Other layers may call it, e.g. after
// raising the break flag from another place.
void wake();
// Empties the pipe.
void drain();

// Takes the events since the last call.
bool take_resized();
bool take_continued();
// True when the terminal was put back for a stop (SIGTSTP) since the last call.
bool take_handed_back();

// Installs the handlers (remembering the old ones) and the bytes and terminal settings
// that put the terminal back in an emergency: `reset` is written to `fd`, then the
// termios saved in `saved_termios` (a struct termios*, or nullptr) is set again.
void install(int fd, const std::string& reset, const void* saved_termios);
// Puts back the handlers that were there before install().
void uninstall();

}  // namespace tagset::platform::terminal_signals
