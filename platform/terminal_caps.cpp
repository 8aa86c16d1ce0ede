#include "platform/terminal_caps.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/key_codes.h"

// tinfo's header defines a macro for every capability name: it comes last, and nothing
// below is named like a capability.
#include <term.h>

namespace tagset::platform {

namespace {

using namespace keys;

constexpr int kTinfoOk = 0;  // tinfo's OK, which its header leaves to curses'

// The key capabilities read, in the order in which they claim a sequence.
struct KeyCap {
  const char* cap;
  uint16_t code;
};
constexpr KeyCap kKeyCaps[] = {
    {"kf1", f_key(1)},        {"kf2", f_key(2)},         {"kf3", f_key(3)},        {"kf4", f_key(4)},
    {"kf5", f_key(5)},        {"kf6", f_key(6)},         {"kf7", f_key(7)},        {"kf8", f_key(8)},
    {"kf9", f_key(9)},        {"kf10", f_key(10)},       {"kf11", f_key(11)},      {"kf12", f_key(12)},
    {"kcuu1", kUp},           {"kcud1", kDown},          {"kcub1", kLeft},         {"kcuf1", kRight},
    {"khome", kHome},         {"kend", kEnd},            {"kpp", kPgUp},           {"knp", kPgDn},
    {"kich1", kIns},          {"kdch1", kDel},           {"kbs", kBackspace},      {"kcbt", kShiftTab},
    {"kent", kEnter},         {"ka1", kHome},            {"ka3", kPgUp},           {"kc1", kEnd},
    {"kc3", kPgDn},           {"kLFT5", kCtrlLeft},      {"kRIT5", kCtrlRight},    {"kHOM5", kCtrlHome},
    {"kEND5", kCtrlEnd},      {"kPRV5", kCtrlPgUp},      {"kNXT5", kCtrlPgDn},
};

// The entry's strings go through tputs, which takes the padding ("$<5>") out of them
// (no output speed is set, so none is sent) and hands the rest over a byte at a time.
std::string* g_expanding = nullptr;
int append_byte(int c) {
  g_expanding->push_back(static_cast<char>(c));
  return c;
}
std::string expanded(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  g_expanding = &out;
  tputs(s, 1, append_byte);
  g_expanding = nullptr;
  return out;
}

// A string capability of the current entry; "" when it has none.
const char* raw_string(const char* cap) {
  char* s = tigetstr(cap);
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}
std::string string_cap(const char* cap) { return expanded(raw_string(cap)); }
std::string string_cap(const char* cap, int param) {
  const char* s = raw_string(cap);
  return s == nullptr ? std::string() : expanded(tiparm(s, param));
}
bool flag_cap(const char* cap) { return tigetflag(cap) > 0; }

// TERM as it may be shown in a message: printable ASCII, not too long.
std::string shown(std::string_view term) {
  std::string out;
  for (char c : term.substr(0, 40)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  return term.size() > 40 ? out + "..." : out;
}

std::string cannot_show(std::string_view term) {
  return "The terminal type \"" + shown(term) +
         "\" (TERM) cannot show a full screen: TAGSET needs a terminal that can move its cursor. "
         "Start it in a terminal emulator, or set TERM to the type of this terminal.";
}

// Whether the entry's cursor addressing is ECMA-48's CUP.
bool ecma48_cursor_addressing() {
  const char* cup = raw_string("cup");
  return cup != nullptr && expanded(tiparm(cup, 4, 6)) == "\x1b[5;7H";
}

void read_keys(TerminalCaps* caps) {
  for (const KeyCap& k : kKeyCaps) {
    std::string seq = string_cap(k.cap);
    // Control bytes keep the meaning they have everywhere (Ctrl-J is Ctrl-Enter, ...).
    if (seq.size() < 2 || seq[0] != '\x1b') continue;
    bool taken = false;
    for (const auto& [s, code] : caps->keys) taken = taken || s == seq;
    if (!taken) caps->keys.emplace_back(std::move(seq), k.code);
  }
}

}  // namespace

std::optional<TerminalCaps> read_terminal_caps(const char* term, std::string* why) {
  if (term == nullptr || *term == '\0') {
    *why = "TERM is not set, so the type of this terminal is unknown: set TERM to it "
           "(for example TERM=xterm-256color) and start again.";
    return std::nullopt;
  }
  int err = 0;
  // The entry is read for no file descriptor: its size is the program's own business.
  if (setupterm(term, -1, &err) != kTinfoOk) {
    // A generic or hardcopy entry was read and made current before it was refused.
    if (cur_term != nullptr) del_curterm(cur_term);
    if (err == -1) {
      *why = "No terminfo database was found for the terminal type \"" + shown(term) +
             "\" (TERM): install ncurses-base and start again.";
    } else if (err == 1) {
      *why = cannot_show(term);
    } else {
      *why = "The terminal type \"" + shown(term) +
             "\" (TERM) is not in the terminfo database: set TERM to a type it has (for example "
             "xterm-256color), or install the entry (Debian's ncurses-term holds many).";
    }
    return std::nullopt;
  }
  std::optional<TerminalCaps> result;
  if (flag_cap("gn") || flag_cap("hc") || raw_string("cup") == nullptr) {
    *why = cannot_show(term);
  } else if (!ecma48_cursor_addressing()) {
    *why = "The terminal type \"" + shown(term) +
           "\" (TERM) moves its cursor in a way TAGSET does not speak: use a terminal that "
           "understands ANSI (ECMA-48) sequences, such as xterm.";
  } else {
    TerminalCaps& c = result.emplace();
    c.name = term;
    c.alternate_on = string_cap("smcup");
    c.alternate_off = string_cap("rmcup");
    c.keypad_on = string_cap("smkx");
    c.keypad_off = string_cap("rmkx");
    c.cursor_off = string_cap("civis");
    c.cursor_on = string_cap("cnorm");
    c.wrap_off = string_cap("rmam");
    c.wrap_on = string_cap("smam");
    c.paste_on = string_cap("BE");
    c.paste_off = string_cap("BD");
    if (raw_string("Ss") != nullptr) {
      c.cursor_shapes[0] = string_cap("Ss", 3);
      c.cursor_shapes[1] = string_cap("Ss", 1);
      c.cursor_shapes[2] = string_cap("Ss", 2);
      c.shape_reset = string_cap("Se");
    }
    c.bell_sequence = string_cap("bel");
    c.colours = tigetnum("colors") > 0 ? tigetnum("colors") : 0;
    c.direct_colour = c.colours >= 8 && (flag_cap("RGB") || flag_cap("Tc") || tigetnum("RGB") > 0);
    read_keys(&c);
  }
  del_curterm(cur_term);
  return result;
}

std::optional<TerminalCaps> terminal_caps_from_environment(std::string* why) {
  return read_terminal_caps(std::getenv("TERM"), why);
}

TerminalCaps xterm_like_caps() {
  TerminalCaps c;
  c.name = "xterm";
  c.alternate_on = "\x1b[?1049h";
  c.alternate_off = "\x1b[?1049l";
  c.keypad_on = "\x1b=";
  c.keypad_off = "\x1b>";
  c.cursor_off = "\x1b[?25l";
  c.cursor_on = "\x1b[?25h";
  c.wrap_off = "\x1b[?7l";
  c.wrap_on = "\x1b[?7h";
  c.paste_on = "\x1b[?2004h";
  c.paste_off = "\x1b[?2004l";
  c.cursor_shapes[0] = "\x1b[3 q";
  c.cursor_shapes[1] = "\x1b[1 q";
  c.cursor_shapes[2] = "\x1b[2 q";
  c.shape_reset = "\x1b[0 q";
  c.bell_sequence = "\a";
  c.colours = 16;
  return c;
}

}  // namespace tagset::platform
