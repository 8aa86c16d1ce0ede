// Terminal: the 80 x 25 text display and the keyboard.
// The runtime keeps its own display memory (a Screen) and hands it over whole;
// a backend shows it and turns what the user types into application key codes
// (the codes of screen/keys.h: characters 32-255 as themselves, named keys from 256).
#pragma once
#include <cstdint>

namespace tagset::platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One display cell: a code page 437 character and a PC text attribute
// (background in bits 4-6, blink in bit 7, foreground in bits 0-3).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : uint8_t {
  kUnderline,  // overwrite mode
  kHalfBlock,  // insert mode: lower-half block
  kFullBlock,  // digits-only fields: tall block
};

// Everything that is on the display: cells, cursor, border colour.
struct Screen {
  Cell cells[kRows][kCols];
  int cursor_row = 1, cursor_col = 1;  // 1-based
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::kUnderline;
  uint8_t border = 0;
  // The row that a terminal of 24 rows does not show, chosen by whoever draws the
  // display (1 to 25; 0: none chosen, the last one); see short_terminal.h.
  int row_left_out = 0;
};

enum class KeyWait : uint8_t {
  kKey,          // a key code was stored
  kTimeout,      // nothing arrived in time
  kInterrupted,  // the break flag or a termination request was raised while waiting
  kClosed,       // the input has ended (end of file on standard input, or a test script ran out)
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows `screen`; backends redraw only what changed since the last call.
  virtual void present(const Screen& screen) = 0;
  // True when a decoded key is waiting in the queue (does not block).
  virtual bool key_waiting() = 0;
  // Waits up to `timeout_ms` (negative: for ever) for a key.
  virtual KeyWait read_key(int timeout_ms, uint16_t* code) = 0;
  // Sounds the terminal bell once.
  virtual void bell() = 0;
  // Shows the whole screen in reverse video (on) or as it is again: the visual bell,
  // for a station whose bell is switched off. A terminal that cannot ignores it.
  virtual void flash(bool on) { (void)on; }
  // Puts the terminal back as it was found (idempotent; also used on fatal paths).
  virtual void restore() = 0;
};

}  // namespace tagset::platform
