/*
 * Decides which 16-bit codes count as keys and turns a code into readable text. Both public
 * functions test the same ranges in turn: characters, the named block, function keys, then Ctrl
 * and Alt combinations. The name lookup falls back on the validity test for that last group, so a
 * change to the ranges has to keep the two in step.
 */
#include "platform/key_codes.h"

namespace tagset::platform::keys {

namespace {

// Names of the codes 256 to 290, in code order.
constexpr const char* kNamed[] = {
    "Esc",        "Enter",          "Backspace",      "Tab",           "Keypad *",
    "Home",       "Up",             "PgUp",           "Keypad -",      "Left",
    "Right",      "Keypad +",       "End",            "Down",          "PgDn",
    "Ins",        "Del",            "Shift-Esc",      "Shift-Enter",   "Shift-Backspace",
    "Shift-Tab",  "Shift-Keypad -", "Shift-Keypad +", "Ctrl-Esc",      "Ctrl-Enter",
    "Ctrl-Backspace", "Ctrl-PrtSc", "Ctrl-Home",      "Ctrl-PgUp",     "Ctrl-Left",
    "Ctrl-Right", "Ctrl-End",       "Ctrl-PgDn",      "Shift-Space",   "Ctrl-Space",
};
// Checks the count, 290 - 256 + 1 = 35, but not the order, which key_name() relies on when it
// indexes by code - kEsc.
static_assert(sizeof(kNamed) / sizeof(kNamed[0]) == kCtrlSpace - kEsc + 1);

bool is_function_key(uint16_t code) {
  const int n = code & 0xFF;
  const int family = code & 0xFF00;
  return n >= 1 && n <= 12 && (family == 0x0800 || family == 0x0A00 || family == 0x0C00 || family == 0x0E00);
}

}  // namespace

bool is_known_key(uint16_t code) {
  if (is_character(code)) return true;
  if (code >= kEsc && code <= kCtrlSpace) return true;
  if (is_function_key(code)) return true;
  // The round trip rejects codes that the mapping never yields: 577 gives 'A' and comes back as
  // 577, but 609 gives 'a', which also maps to 577.
  if (code >= 512 && code < 768 && ctrl_key(static_cast<char>(code - 512)) == code) return true;
  if (code >= 1024 && code < 1280 && alt_key(static_cast<char>(code - 1024)) == code) return true;
  return false;
}

std::string key_name(uint16_t code) {
  if (is_character(code)) {
    std::string s = "'";
    s += static_cast<char>(code);
    return s + "'";
  }
  if (code >= kEsc && code <= kCtrlSpace) return kNamed[code - kEsc];
  if (is_function_key(code)) {
    const char* prefix = "";
    switch (code & 0xFF00) {
      case 0x0A00: prefix = "Ctrl-"; break;
      case 0x0C00: prefix = "Alt-"; break;
      case 0x0E00: prefix = "Shift-"; break;
      default: break;
    }
    return std::string(prefix) + "F" + std::to_string(code & 0xFF);
  }
  // Earlier branches took the other known codes, so this one is Ctrl (below 1024) or Alt: 1089 -
  // 1024 = 65 gives "Alt-A".
  if (is_known_key(code)) {
    const bool ctrl = code < 1024;
    return std::string(ctrl ? "Ctrl-" : "Alt-") + static_cast<char>(code - (ctrl ? 512 : 1024));
  }
  return "code " + std::to_string(code);
}

}  // namespace tagset::platform::keys
