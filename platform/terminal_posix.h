// PosixTerminal: the real display and keyboard, on the terminal of standard input/output.
//
// start() puts the terminal in raw mode (termios, no curses) and switches to the
// alternate screen with autowrap off, the cursor hidden, bracketed paste on, the keypad
// in application mode, and asks for the kitty keyboard protocol (CSI > 1 u) and xterm
// modifyOtherKeys (CSI > 4 ; 2 m) so that Ctrl-Enter, Ctrl-Esc and Shift-Enter can arrive
// distinctly. restore() undoes all of it; it is idempotent and is also run at exit, on a
// second SIGTERM/SIGHUP and on a crash.
//
// The 80 x 25 display is drawn in the middle of a larger terminal (kept there when it is
// resized), and without one of its rows on a terminal of 24 rows (short_terminal.h). A
// smaller terminal shows a message instead until it is made large enough: keys typed
// meanwhile are dropped, and Ctrl-C ends the program (a termination request, SIGINT).
// Waits use poll() on the input and on a self-pipe that signal handlers write to, so a
// break, a termination request or a resize ends them at once.
#pragma once
#include <termios.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/colours.h"
#include "platform/key_decoder.h"
#include "platform/terminal.h"
#include "platform/terminal_painter.h"

namespace tagset::platform {

struct PosixTerminalOptions {
  int in_fd = 0;
  int out_fd = 1;
  // How long a lone ESC waits for the rest of a sequence before it counts as Esc.
  int escape_timeout_ms = 50;
  std::optional<bool> utf8;           // default: from LC_ALL, LC_CTYPE or LANG
  std::optional<ColourMode> colours;  // default: monochrome when NO_COLOR is set
  bool handle_signals = true;         // install the signal handlers (see terminal_signals.h)
};

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(PosixTerminalOptions options = {});
  ~PosixTerminal() override;

  // Takes over the terminal (see above). Input that is not a terminal is read as it is.
  void start();
  // The terminal's size when last looked at.
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  void present(const Screen& screen) override;
  bool key_waiting() override;
  KeyWait read_key(int timeout_ms, uint16_t* code) override;
  void bell() override;
  void restore() override;

  // What start() and restore() send.
  static const char* setup_sequence();
  static const char* reset_sequence();

 private:
  void write_out(const std::string& bytes);
  // Reads what input there is (waiting up to `wait_ms`, -1 for ever, on input or the
  // self-pipe); false when the wait ended with nothing read.
  bool pump(int wait_ms);
  void take_bytes(const uint8_t* data, size_t n);
  void handle_signals();
  void check_size();
  void flush_escape_if_due();
  void repaint();

  PosixTerminalOptions options_;
  bool utf8_;
  KeyDecoder decoder_;
  TerminalPainter painter_;
  std::deque<uint16_t> keys_;
  Screen last_{};
  bool have_screen_ = false;
  bool started_ = false;
  bool raw_ = false;
  bool closed_ = false;
  bool too_small_ = false;
  int rows_ = kRows, cols_ = kCols;
  uint64_t last_byte_ms_ = 0;
  struct termios saved_ {};
};

// What a terminal of `rows` x `cols`, too small for the display, shows instead.
std::string too_small_message(int rows, int cols);

// True when the locale environment (LC_ALL, then LC_CTYPE, then LANG) names UTF-8.
bool locale_is_utf8();

}  // namespace tagset::platform
