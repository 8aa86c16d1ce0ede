// Application key codes: the 16-bit codes that every keyboard backend produces.
// Characters 32 to 255 (code page 437) are their own code; named keys start at 256.
#pragma once
#include <cstdint>
#include <string>

namespace tagset::platform::keys {

inline constexpr uint16_t kEsc = 256;
inline constexpr uint16_t kEnter = 257;  // main or keypad Enter
inline constexpr uint16_t kBackspace = 258;
inline constexpr uint16_t kTab = 259;
inline constexpr uint16_t kPadStar = 260;
inline constexpr uint16_t kHome = 261;
inline constexpr uint16_t kUp = 262;
inline constexpr uint16_t kPgUp = 263;
inline constexpr uint16_t kPadMinus = 264;
inline constexpr uint16_t kLeft = 265;
inline constexpr uint16_t kRight = 266;
inline constexpr uint16_t kPadPlus = 267;
inline constexpr uint16_t kEnd = 268;
inline constexpr uint16_t kDown = 269;
inline constexpr uint16_t kPgDn = 270;
inline constexpr uint16_t kIns = 271;
inline constexpr uint16_t kDel = 272;
inline constexpr uint16_t kShiftEsc = 273;
inline constexpr uint16_t kShiftEnter = 274;
inline constexpr uint16_t kShiftBackspace = 275;
inline constexpr uint16_t kShiftTab = 276;
inline constexpr uint16_t kShiftPadMinus = 277;
inline constexpr uint16_t kShiftPadPlus = 278;
inline constexpr uint16_t kCtrlEsc = 279;    // also Ctrl-X on a terminal
inline constexpr uint16_t kCtrlEnter = 280;  // also Ctrl-J on a terminal
inline constexpr uint16_t kCtrlBackspace = 281;
inline constexpr uint16_t kCtrlPrtSc = 282;
inline constexpr uint16_t kCtrlHome = 283;
inline constexpr uint16_t kCtrlPgUp = 284;
inline constexpr uint16_t kCtrlLeft = 285;
inline constexpr uint16_t kCtrlRight = 286;
inline constexpr uint16_t kCtrlEnd = 287;
inline constexpr uint16_t kCtrlPgDn = 288;
inline constexpr uint16_t kShiftSpace = 289;
inline constexpr uint16_t kCtrlSpace = 290;

// Function keys, n from 1 to 12.
constexpr uint16_t f_key(int n) { return static_cast<uint16_t>(0x0800 + n); }
constexpr uint16_t shift_f_key(int n) { return static_cast<uint16_t>(0x0E00 + n); }
constexpr uint16_t ctrl_f_key(int n) { return static_cast<uint16_t>(0x0A00 + n); }
constexpr uint16_t alt_f_key(int n) { return static_cast<uint16_t>(0x0C00 + n); }

inline constexpr uint16_t kF1 = f_key(1);
inline constexpr uint16_t kF2 = f_key(2);
inline constexpr uint16_t kF3 = f_key(3);
inline constexpr uint16_t kF4 = f_key(4);
inline constexpr uint16_t kF5 = f_key(5);
inline constexpr uint16_t kF6 = f_key(6);
inline constexpr uint16_t kF7 = f_key(7);
inline constexpr uint16_t kF8 = f_key(8);
inline constexpr uint16_t kF9 = f_key(9);
inline constexpr uint16_t kF10 = f_key(10);
inline constexpr uint16_t kF11 = f_key(11);
inline constexpr uint16_t kF12 = f_key(12);

// Ctrl and Alt with a letter (either case) or one of the few other keys that have a code:
// Ctrl with 2 6 - [ \ ] and Alt with 0-9 - =. Other characters give 0 (no code).
constexpr uint16_t ctrl_key(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= ']') || c == '2' || c == '6' || c == '-') return static_cast<uint16_t>(512 + c);
  return 0;
}
constexpr uint16_t alt_key(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '=') return static_cast<uint16_t>(1024 + c);
  return 0;
}

inline constexpr uint16_t kCtrlA = ctrl_key('A');  // 577
inline constexpr uint16_t kCtrlC = ctrl_key('C');
inline constexpr uint16_t kCtrlJ = ctrl_key('J');
inline constexpr uint16_t kCtrlX = ctrl_key('X');
inline constexpr uint16_t kCtrlZ = ctrl_key('Z');  // 602
inline constexpr uint16_t kCtrl2 = ctrl_key('2');  // 562
inline constexpr uint16_t kCtrl6 = ctrl_key('6');  // 566
inline constexpr uint16_t kCtrlMinus = ctrl_key('-');          // 557
inline constexpr uint16_t kCtrlLeftBracket = ctrl_key('[');    // 603
inline constexpr uint16_t kCtrlBackslash = ctrl_key('\\');     // 604
inline constexpr uint16_t kCtrlRightBracket = ctrl_key(']');   // 605
inline constexpr uint16_t kAltA = alt_key('A');  // 1089
inline constexpr uint16_t kAltZ = alt_key('Z');  // 1114
inline constexpr uint16_t kAlt0 = alt_key('0');  // 1072
inline constexpr uint16_t kAlt1 = alt_key('1');  // 1073
inline constexpr uint16_t kAlt9 = alt_key('9');  // 1081
inline constexpr uint16_t kAltMinus = alt_key('-');  // 1069
inline constexpr uint16_t kAltEquals = alt_key('=');  // 1085

// True for an ordinary character code (32 to 255).
constexpr bool is_character(uint16_t code) { return code >= 32 && code <= 255; }

// True for every code that a keyboard backend may produce.
bool is_known_key(uint16_t code);

// A readable name: "Esc", "Ctrl-Enter", "Shift-F3", "Alt-Q", "'a'" (characters are quoted,
// in code page 437), "code 4711" for anything else.
std::string key_name(uint16_t code);

}  // namespace tagset::platform::keys
