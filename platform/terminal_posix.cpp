#include "platform/terminal_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/short_terminal.h"
#include "platform/terminal_signals.h"

namespace tagset::platform {

namespace {

// Where the kitty keyboard protocol's flags were pushed, they are popped; modifyOtherKeys
// is reset to the terminal's default.
constexpr const char* kKittyOn = "\x1b[>1u";
constexpr const char* kKittyOff = "\x1b[<u";
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4m";

// The set-up: alternate screen, autowrap off, cursor hidden, bracketed paste, application
// keypad, as far as the terminal has them.
std::string setup_for(const TerminalCaps& c) {
  return c.alternate_on + c.wrap_off + c.cursor_off + c.paste_on + c.keypad_on;
}

// The reverse, in the reverse order, plus the terminal's own cursor shape and the default
// colours. The colours are reset after the private sequences, in case a terminal took one
// of those for colours. The screen is cleared before the alternate screen is left: a
// terminal that has none (the Linux console) would otherwise keep the last screen, with
// the shell's prompt written over it.
std::string reset_for(const TerminalCaps& c, const std::string& protocols_off) {
  return protocols_off + c.keypad_off + c.paste_off + c.shape_reset + c.cursor_on + c.wrap_on +
         "\x1b[0m\x1b[H\x1b[2J" + c.alternate_off + "\x1b[0m";
}

CursorCodes cursor_codes(const TerminalCaps& c) {
  CursorCodes codes;
  codes.off = c.cursor_off;
  codes.on = c.cursor_on;
  for (int i = 0; i < 3; ++i) codes.shapes[i] = c.cursor_shapes[i];
  return codes;
}

uint64_t now_ms() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

PosixTerminal* g_active = nullptr;

void restore_at_exit() {
  if (g_active != nullptr) g_active->restore();
}

bool names_utf8(const char* v) {
  if (v == nullptr) return false;
  std::string s(v);
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

}  // namespace

std::string too_small_message(int rows, int cols) {
  return "Please make this terminal at least " + std::to_string(kCols) + " x " + std::to_string(kShortRows) +
         " (it is " + std::to_string(cols) + " x " + std::to_string(rows) + "). Ctrl-C ends the program.";
}

bool locale_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return names_utf8(v);
  }
  return false;
}

PosixTerminal::PosixTerminal(PosixTerminalOptions options)
    : options_(options),
      utf8_(options.utf8.value_or(locale_is_utf8())),
      decoder_(utf8_),
      painter_(utf8_, ColourMode::kColour) {}

PosixTerminal::~PosixTerminal() { restore(); }

bool PosixTerminal::set_raw() {
  struct termios raw {};
  if (tcgetattr(options_.in_fd, &raw) != 0) return false;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return tcsetattr(options_.in_fd, TCSANOW, &raw) == 0;
}

bool PosixTerminal::start() {
  if (started_) return true;
  if (options_.caps) {
    caps_ = *options_.caps;
  } else if (std::optional<TerminalCaps> found = terminal_caps_from_environment(&refusal_)) {
    caps_ = std::move(*found);
  } else {
    return false;
  }
  refusal_.clear();
  painter_.configure(options_.colours.value_or(colour_mode_for(caps_.colours, caps_.direct_colour)),
                     cursor_codes(caps_));
  decoder_ = KeyDecoder(utf8_);
  for (const auto& [sequence, code] : caps_.keys) decoder_.add_sequence(sequence, code);
  setup_ = setup_for(caps_);
  protocols_.clear();
  kitty_ = modify_other_keys_ = false;
  reset_ = reset_for(caps_, "");

  started_ = true;
  closed_ = false;
  raw_ = tcgetattr(options_.in_fd, &saved_) == 0 && set_raw();
  if (options_.handle_signals) {
    terminal_signals::install(options_.out_fd, reset_, raw_ ? &saved_ : nullptr);
  }
  terminal_signals::wake_fd();
  terminal_signals::drain();
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    at_exit_registered = std::atexit(restore_at_exit) == 0;
  }
  g_active = this;
  write_out(setup_);
  ask_for_keyboard_protocols();
  painter_.invalidate();
  check_size();
  return true;
}

void PosixTerminal::ask_for_keyboard_protocols() {
  if (options_.query_timeout_ms <= 0 || !raw_ || !isatty(options_.out_fd)) return;
  decoder_.take_reports();
  write_out(kKeyboardQueries);
  bool kitty = false, modify_other_keys = false, answered = false;
  const uint64_t end = now_ms() + static_cast<uint64_t>(options_.query_timeout_ms);
  while (!answered && !closed_) {
    const uint64_t now = now_ms();
    if (now >= end) break;
    pump(static_cast<int>(end - now));
    for (const std::string& r : decoder_.take_reports()) {
      if (r.front() == '?' && r.back() == 'u') kitty = true;
      if (r.rfind(">4", 0) == 0 && r.back() == 'm') modify_other_keys = true;
      if (r.front() == '?' && r.back() == 'c') answered = true;  // the device attributes come last
    }
  }
  // tmux (3.3) answers neither query, yet takes the request for modifyOtherKeys and
  // then passes Ctrl-Enter and Ctrl-Esc on when its extended-keys option is on; with
  // the option off it ignores the request.
  if (!kitty && getenv("TMUX") != nullptr) modify_other_keys = true;
  std::string off;
  if (modify_other_keys) {
    protocols_ += kModifyOtherKeysOn;
    off += kModifyOtherKeysOff;
    modify_other_keys_ = true;
  }
  if (kitty) {
    protocols_ += kKittyOn;
    off += kKittyOff;
    kitty_ = true;
  }
  if (protocols_.empty()) return;
  reset_ = reset_for(caps_, off);
  if (options_.handle_signals) terminal_signals::install(options_.out_fd, reset_, raw_ ? &saved_ : nullptr);
  write_out(protocols_);
}

void PosixTerminal::restore() {
  if (!started_) return;
  if (flashing_) flash(false);  // ended in the middle of a flash
  started_ = false;
  write_out(reset_);
  if (raw_) tcsetattr(options_.in_fd, TCSANOW, &saved_);
  raw_ = false;
  if (options_.handle_signals) terminal_signals::uninstall();
  if (g_active == this) g_active = nullptr;
}

void PosixTerminal::write_out(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(options_.out_fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p {options_.out_fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone: nothing more can be shown
    }
  }
}

void PosixTerminal::check_size() {
  struct winsize ws {};
  if (ioctl(options_.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = kRows;
    cols_ = kCols;
  }
  const bool small = rows_ < kShortRows || cols_ < kCols;
  painter_.set_short(rows_ == kShortRows);
  painter_.set_origin(TerminalPainter::centred(rows_, kRows), TerminalPainter::centred(cols_, kCols));
  if (small) {
    keys_.clear();
    write_out(painter_.message(too_small_message(rows_, cols_), rows_, cols_));
  } else if (too_small_) {
    painter_.invalidate();
  }
  too_small_ = small;
  repaint();
}

void PosixTerminal::repaint() {
  if (started_ && !too_small_ && have_screen_) write_out(painter_.paint(last_));
}

void PosixTerminal::handle_signals() {
  const bool continued = terminal_signals::take_continued();
  const bool handed_back = terminal_signals::take_handed_back();
  if (continued && started_) {
    // Back from a stop: the shell may have changed the settings and the screen.
    if (raw_) set_raw();
    // The keyboard protocol flags are a stack: pushed once more without a pop before it
    // (a continue after a SIGSTOP, or alone), the shell would keep them after the end.
    if (!handed_back && kitty_) write_out(kKittyOff);
    write_out(setup_ + protocols_);
    painter_.invalidate();
  }
  if ((terminal_signals::take_resized() || continued) && started_) {
    painter_.invalidate();
    check_size();
  }
}

void PosixTerminal::present(const Screen& screen) {
  last_ = screen;
  have_screen_ = true;
  repaint();
}

void PosixTerminal::take_bytes(const uint8_t* data, size_t n) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < n; ++i) decoder_.feed(data[i], &out);
  for (uint16_t code : out) {
    if (code == kBreakRequest && too_small_) {
      // Nothing of the program can be seen to answer a Program Stop screen: Ctrl-C ends
      // it, as it ends a program without a screen.
      termination_request() = SIGINT;
    } else if (code == kBreakRequest) {
      break_flag() = true;
    } else if (!too_small_) {
      keys_.push_back(code);
    }
  }
  last_byte_ms_ = now_ms();
}

void PosixTerminal::flush_escape_if_due() {
  if (!decoder_.pending()) return;
  if (now_ms() - last_byte_ms_ < static_cast<uint64_t>(options_.escape_timeout_ms) && !closed_) return;
  std::vector<uint16_t> out;
  decoder_.flush(&out);
  if (!too_small_) keys_.insert(keys_.end(), out.begin(), out.end());
}

bool PosixTerminal::pump(int wait_ms) {
  if (closed_) return false;
  struct pollfd fds[2] = {{options_.in_fd, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
  const int nfds = fds[1].fd >= 0 ? 2 : 1;
  const int r = poll(fds, static_cast<nfds_t>(nfds), wait_ms);
  if (r <= 0) return false;  // timed out, or a signal (which the pipe reports as well)
  if (nfds == 2 && (fds[1].revents & POLLIN)) terminal_signals::drain();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    uint8_t buf[4096];
    const ssize_t n = ::read(options_.in_fd, buf, sizeof buf);
    if (n > 0) {
      take_bytes(buf, static_cast<size_t>(n));
      return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      closed_ = true;  // end of input (or the terminal went away)
      std::vector<uint16_t> out;
      decoder_.flush(&out);
      keys_.insert(keys_.end(), out.begin(), out.end());
    }
  } else if (fds[0].revents & POLLNVAL) {
    closed_ = true;
  }
  return false;
}

bool PosixTerminal::key_waiting() {
  handle_signals();
  while (pump(0)) {
  }
  handle_signals();
  flush_escape_if_due();
  return !keys_.empty() && !too_small_;
}

KeyWait PosixTerminal::read_key(int timeout_ms, uint16_t* code) {
  const uint64_t start = now_ms();
  for (;;) {
    handle_signals();
    if (break_flag() || termination_request() != 0) return KeyWait::kInterrupted;
    flush_escape_if_due();
    if (!keys_.empty() && !too_small_) {
      *code = keys_.front();
      keys_.pop_front();
      return KeyWait::kKey;
    }
    if (closed_) return KeyWait::kClosed;
    const uint64_t now = now_ms();
    int wait = -1;
    if (timeout_ms >= 0) {
      const uint64_t end = start + static_cast<uint64_t>(timeout_ms);
      if (now >= end) return KeyWait::kTimeout;
      wait = static_cast<int>(end - now);
    }
    if (decoder_.pending()) {
      const uint64_t due = last_byte_ms_ + static_cast<uint64_t>(options_.escape_timeout_ms);
      const int until_due = due > now ? static_cast<int>(due - now) : 0;
      if (wait < 0 || until_due < wait) wait = until_due;
    }
    pump(wait);
  }
}

void PosixTerminal::bell() { write_out(caps_.bell_sequence); }

// The screen mode of reverse video: the whole screen lights up, as a visual bell does.
void PosixTerminal::flash(bool on) {
  if (!started_) return;
  flashing_ = on;
  write_out(on ? "\x1b[?5h" : "\x1b[?5l");
}

}  // namespace tagset::platform
