// tagset_keycodes: shows the application key code of every key pressed, to check what a
// terminal sends. On a terminal it draws a screen (which also shows the box characters
// and the 16 colours); with input or output redirected it prints one line per key.
// Ctrl-X (Ctrl-Esc) or q ends it, as does the end of the input; the keys of the session
// are then printed on the normal screen, where they can be copied.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/out_of_memory.h"
#include "platform/platform.h"
#include "platform/terminal_posix.h"

namespace {

using namespace tagset::platform;

constexpr int kLogTop = 6, kLogRows = 17;

void put(Screen& s, int row, int col, const std::string& cp437_text, uint8_t attr) {
  for (size_t i = 0; i < cp437_text.size() && col + static_cast<int>(i) <= kCols; ++i) {
    s.cells[row - 1][col - 1 + i] = Cell{static_cast<uint8_t>(cp437_text[i]), attr};
  }
}

std::string line_for(uint16_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5u  ", static_cast<unsigned>(code));
  return buf + keys::key_name(code);
}

void draw(Screen& s, const std::deque<std::string>& log) {
  const uint8_t frame = 0x1F, text = 0x17, title = 0x1E;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) s.cells[r - 1][c - 1] = Cell{' ', text};
  }
  put(s, 1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", frame);
  for (int r = 2; r < kRows; ++r) {
    put(s, r, 1, "\xBA", frame);
    put(s, r, kCols, "\xBA", frame);
  }
  put(s, kRows, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", frame);
  put(s, 1, 30, " TAGSET key codes ", title);
  put(s, 2, 3, "Press keys to see their codes.  Ctrl-X or q ends.", text);
  put(s, 3, 1, "\xC7" + std::string(78, '\xC4') + "\xB6", frame);
  // The 16 colours on black, the 8 backgrounds, and the glyphs that are easily lost.
  for (int c = 0; c < 16; ++c) put(s, 4, 3 + c * 2, "\xDB\xDB", static_cast<uint8_t>(c));
  for (int b = 0; b < 8; ++b) put(s, 4, 37 + b * 3, " A ", static_cast<uint8_t>(b << 4 | 0x0F));
  put(s, 4, 63, "\x0F\x18\x19\x1A\x1B\x10\x11\x1E\x1F \xB0\xB1\xB2\xDC\xDF", text);
  put(s, 5, 1, "\xC7" + std::string(78, '\xC4') + "\xB6", frame);
  int row = kLogTop;
  for (const std::string& l : log) put(s, row++, 3, l, text);
  s.cursor_visible = false;
  s.row_left_out = kLogTop + kLogRows;  // a blank row below the log, on a terminal of 24 rows
}

int run_plain() {
  KeyDecoder decoder(locale_is_utf8());
  std::vector<uint16_t> out;
  unsigned char buf[4096];
  for (;;) {
    const ssize_t n = read(0, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder.feed(buf[i], &out);
    } else {
      decoder.flush(&out);
    }
    for (uint16_t code : out) {
      const std::string l = code == kBreakRequest ? "    -  Ctrl-Break" : line_for(code);
      std::printf("%s\n", cp437::to_utf8(l).c_str());
    }
    out.clear();
    if (n <= 0) return 0;
  }
}

int keycodes_main() {
  if (!isatty(0) || !isatty(1)) return run_plain();
  PosixTerminal term;
  if (!term.start()) {
    std::fprintf(stderr, "tagset_keycodes: %s\n", term.refusal().c_str());
    return 1;
  }
  Screen screen;
  std::deque<std::string> log;
  std::vector<std::string> all;
  for (;;) {
    draw(screen, log);
    term.present(screen);
    uint16_t code = 0;
    const KeyWait w = term.read_key(-1, &code);
    if (w == KeyWait::kClosed || termination_request() != 0) break;
    std::string l;
    if (w == KeyWait::kInterrupted) {
      break_flag() = false;
      l = "    -  Ctrl-Break";
    } else if (w == KeyWait::kKey) {
      l = line_for(code);
    } else {
      continue;
    }
    log.push_back(l);
    all.push_back(l);
    if (static_cast<int>(log.size()) > kLogRows) log.pop_front();
    if (w == KeyWait::kKey && (code == keys::kCtrlEsc || code == 'q')) {
      draw(screen, log);
      term.present(screen);
      break;
    }
  }
  term.restore();
  for (const std::string& l : all) std::printf("%s\n", cp437::to_utf8(l).c_str());
  // What the terminal was found to be, for a report of what it sends.
  const TerminalCaps& caps = term.caps();
  std::printf("TERM=%s, %d colours%s, keyboard: %s\n", caps.name.c_str(), caps.colours,
              caps.direct_colour ? " (direct colour)" : "",
              term.kitty_keyboard()       ? "kitty protocol"
              : term.modify_other_keys() ? "modifyOtherKeys"
                                         : "plain (Ctrl-J for Ctrl-Enter, Ctrl-X for Ctrl-Esc)");
  return 0;
}

}  // namespace

int main() { return run_guarding_memory("tagset_keycodes", keycodes_main); }
