// TerminalCaps: what the terminal named by TERM can do, as its terminfo entry says
// (through ncurses' tinfo library): the sequences that set it up for a full screen and
// put it back, how many colours it shows, and the sequences its keys send.
//
// Cursor addressing, erasing and SGR attributes are ECMA-48's on every terminal the
// program runs on (a terminal whose entry addresses the cursor otherwise is refused);
// everything that differs between such terminals comes from the entry, and what an
// entry does not have is not sent.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tagset::platform {

struct TerminalCaps {
  std::string name;                          // the TERM it was read for
  std::string alternate_on, alternate_off;   // the alternate screen (smcup, rmcup)
  std::string keypad_on, keypad_off;         // application keypad (smkx, rmkx)
  std::string cursor_off, cursor_on;         // cursor hidden, shown normally (civis, cnorm)
  std::string wrap_off, wrap_on;             // automatic margins (rmam, smam)
  std::string paste_on, paste_off;           // bracketed paste (BE, BD)
  // Cursor shapes for overwrite (underline), insert (half block) and digits-only fields
  // (block), and the terminal's own shape again (Ss with 3, 1 and 2; Se); empty: none.
  std::string cursor_shapes[3];
  std::string shape_reset;
  std::string bell_sequence;                 // bel
  int colours = 0;                           // colors: 0 for none
  // 24-bit colour, where the entry says so (RGB or Tc). COLORTERM is not taken for it:
  // programs such as screen inherit it without speaking 24-bit colour, and the 256-colour
  // table shows the same colours.
  bool direct_colour = false;
  // The sequences of the terminal's keys with their application key codes, each sequence
  // once (kf1 .. kf12, the cursor and editing keys, keypad Enter, back tab, Ctrl with the
  // arrows, Home, End, PgUp and PgDn).
  std::vector<std::pair<std::string, uint16_t>> keys;
};

// Reads the entry of `term` (TERM) from the terminfo database. A terminal that cannot show
// the program's screen (TERM not set, an unknown type, a generic one such as "dumb", a
// hardcopy terminal, one without ECMA-48 cursor addressing) gives no capabilities and, in
// `why`, a message for the user that says what to do.
std::optional<TerminalCaps> read_terminal_caps(const char* term, std::string* why);
// The same for the TERM of the environment.
std::optional<TerminalCaps> terminal_caps_from_environment(std::string* why);

// The capabilities of an xterm-compatible terminal with 16 colours and every sequence of
// the set-up, none of its keys listed: what the tests of the terminal backend work with.
TerminalCaps xterm_like_caps();

}  // namespace tagset::platform
