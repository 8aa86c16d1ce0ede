// PosixTerminal: the real display and keyboard, on the terminal of standard input/output.
//
// start() reads what the terminal can do from its terminfo entry (terminal_caps.h) and
// refuses a terminal that cannot show the screen; otherwise it puts the terminal in raw
// mode (termios, no curses) and sends what the entry has of: the alternate screen,
// autowrap off, the cursor hidden, bracketed paste, the keypad in application mode. Then
// it asks whether the terminal speaks the kitty keyboard protocol (CSI ? u) and xterm's
// modifyOtherKeys (CSI ? 4 m), with a device attributes query (CSI c) behind them that
// every terminal answers, and turns on (CSI > 1 u, CSI > 4 ; 2 m) only what was answered,
// so that Ctrl-Enter, Ctrl-Esc and Shift-Enter can arrive distinctly where the terminal
// can send them. restore() undoes all of it; it is idempotent and is also run at exit,
// on a second SIGTERM/SIGHUP and on a crash.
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
#include "platform/terminal_caps.h"
#include "platform/terminal_painter.h"

namespace tagset::platform {

struct PosixTerminalOptions {
  int in_fd = 0;
  int out_fd = 1;
  // How long a lone ESC waits for the rest of a sequence before it counts as Esc.
  int escape_timeout_ms = 50;
  std::optional<bool> utf8;           // default: from LC_ALL, LC_CTYPE or LANG
  std::optional<ColourMode> colours;  // default: from the capabilities (colour_mode_for)
  bool handle_signals = true;         // install the signal handlers (see terminal_signals.h)
  std::optional<TerminalCaps> caps;   // default: from TERM's terminfo entry
  // How long start() waits for the answers to its keyboard queries; 0 asks nothing.
  int query_timeout_ms = 300;
};

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(PosixTerminalOptions options = {});
  ~PosixTerminal() override;

  // Takes over the terminal (see above); false, with the terminal untouched, when it
  // cannot show the screen (refusal() says why). Input that is not a terminal is read as
  // it is, and then nothing is asked.
  bool start();
  const std::string& refusal() const { return refusal_; }
  // What start() found: the capabilities, and which keyboard protocol it turned on.
  const TerminalCaps& caps() const { return caps_; }
  bool kitty_keyboard() const { return kitty_; }
  bool modify_other_keys() const { return modify_other_keys_; }
  // The terminal's size when last looked at.
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  void present(const Screen& screen) override;
  bool key_waiting() override;
  KeyWait read_key(int timeout_ms, uint16_t* code) override;
  void bell() override;
  void flash(bool on) override;
  void restore() override;

  // What start() sends before its queries, and what restore() sends (both once the
  // terminal has been started).
  const std::string& setup_sequence() const { return setup_; }
  const std::string& reset_sequence() const { return reset_; }
  // The queries start() sends.
  static constexpr const char* kKeyboardQueries = "\x1b[?u\x1b[?4m\x1b[c";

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
  // Sends the queries and waits for the answers; turns on the protocols answered.
  void ask_for_keyboard_protocols();
  // Raw mode on the input: no echo, no line editing, no signals from keys.
  bool set_raw();

  PosixTerminalOptions options_;
  TerminalCaps caps_;
  std::string setup_, reset_, protocols_, refusal_;
  bool kitty_ = false;  // the kitty keyboard protocol's flags were pushed
  bool modify_other_keys_ = false;
  bool utf8_;
  KeyDecoder decoder_;
  TerminalPainter painter_;
  std::deque<uint16_t> keys_;
  Screen last_{};
  bool have_screen_ = false;
  bool started_ = false;
  bool flashing_ = false;  // the screen is in reverse video (a visual bell)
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
