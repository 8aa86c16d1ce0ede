#include "platform/key_decoder.h"

#include "platform/key_codes.h"

namespace tagset::platform {

namespace {

using namespace keys;

constexpr size_t kMaxParams = 32;
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A paste is text for a field: more than the longest value holds is dropped, not queued as
// keys that a numeric field would each refuse with a tone or that would spill on through
// the fields after it.
constexpr size_t kMaxPaste = 255;

// Modifier bits as terminals send them (parameter value - 1). Super, hyper, meta and the
// lock bits of the kitty protocol are ignored.
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};

Mods mods_from_param(int param, bool alt_prefix) {
  const int m = param > 1 ? param - 1 : 0;
  return Mods{(m & 1) != 0, (m & 2) != 0 || alt_prefix, (m & 4) != 0};
}

// The numbers of a parameter string "a:b;c;d": params[i][0] is the number before the first
// colon of the i-th field, params[i][1] the one after it. Missing numbers are -1.
struct Params {
  int v[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  int count = 0;
  int get(int i, int fallback) const { return i < count && v[i][0] >= 0 ? v[i][0] : fallback; }
};

Params parse_params(std::string_view s) {
  Params p;
  p.count = 1;
  int field = 0, sub = 0;
  for (char c : s) {
    if (c == ';') {
      if (++field >= 4) break;
      p.count = field + 1;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9' && sub < 2) {
      int& n = p.v[field][sub];
      n = n < 0 ? 0 : n;
      if (n < 1000000) n = n * 10 + (c - '0');
    }
  }
  return p;
}

// Navigation keys: Shift is ignored (as the PC's grey keys do); Ctrl has codes for six of them.
uint16_t navigation(uint16_t key, Mods m) {
  if (m.alt) return 0;
  if (!m.ctrl) return key;
  switch (key) {
    case kHome: return kCtrlHome;
    case kEnd: return kCtrlEnd;
    case kPgUp: return kCtrlPgUp;
    case kPgDn: return kCtrlPgDn;
    case kLeft: return kCtrlLeft;
    case kRight: return kCtrlRight;
    default: return 0;  // Ctrl with Up, Down, Ins or Del has no code
  }
}

// Function keys: Alt wins over Ctrl, Ctrl over Shift, as the PC keyboard decides.
uint16_t function_key(int n, Mods m) {
  if (m.alt) return alt_f_key(n);
  if (m.ctrl) return ctrl_f_key(n);
  if (m.shift) return shift_f_key(n);
  return f_key(n);
}

uint16_t keypad(uint16_t key, Mods m) {
  switch (key) {
    case kEnter:
      return m.alt ? 0 : m.ctrl ? kCtrlEnter : m.shift ? kShiftEnter : kEnter;
    case kPadPlus:
      return m.alt || m.ctrl ? 0 : m.shift ? kShiftPadPlus : kPadPlus;
    case kPadMinus:
      return m.alt || m.ctrl ? 0 : m.shift ? kShiftPadMinus : kPadMinus;
    case kPadStar:
      return m.alt ? 0 : m.ctrl ? kCtrlPrtSc : kPadStar;
    default:
      return 0;
  }
}

// The keys of "CSI n ~" (vt220, xterm, rxvt and the Linux console).
uint16_t tilde_key(int n, Mods m) {
  switch (n) {
    case 1: case 7: return navigation(kHome, m);
    case 2: return navigation(kIns, m);
    case 3: return navigation(kDel, m);
    case 4: case 8: return navigation(kEnd, m);
    case 5: return navigation(kPgUp, m);
    case 6: return navigation(kPgDn, m);
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10, m);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11, m);
    case 23: case 24: return function_key(n - 12, m);
    // rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20.
    case 25: case 26: return function_key(n - 22, Mods{true, m.alt, m.ctrl});
    case 28: case 29: return function_key(n - 23, Mods{true, m.alt, m.ctrl});
    case 31: case 32: case 33: case 34: return function_key(n - 24, Mods{true, m.alt, m.ctrl});
    default: return 0;
  }
}

// A key reported by its Unicode code point with modifiers (kitty protocol, modifyOtherKeys).
uint16_t unicode_key(int code, Mods m) {
  switch (code) {
    case 27: return m.ctrl ? kCtrlEsc : m.shift ? kShiftEsc : m.alt ? 0 : kEsc;
    case 13: return keypad(kEnter, m);
    case 9: return m.alt || m.ctrl ? 0 : m.shift ? kShiftTab : kTab;
    case 8: case 127: return m.alt ? 0 : m.ctrl ? kCtrlBackspace : m.shift ? kShiftBackspace : kBackspace;
    case 32: return m.alt ? 0 : m.ctrl ? kCtrlSpace : m.shift ? kShiftSpace : ' ';
    default: break;
  }
  // The kitty protocol's keypad keys.
  if (code >= 57399 && code <= 57408) return m.alt || m.ctrl ? 0 : static_cast<uint16_t>('0' + code - 57399);
  switch (code) {
    case 57409: return m.alt || m.ctrl ? 0 : '.';
    case 57410: return m.alt || m.ctrl ? 0 : '/';
    case 57411: return keypad(kPadStar, m);
    case 57412: return keypad(kPadMinus, m);
    case 57413: return keypad(kPadPlus, m);
    case 57414: return keypad(kEnter, m);
    case 57415: return m.alt || m.ctrl ? 0 : '=';
    case 57416: return m.alt || m.ctrl ? 0 : ',';
    case 57417: return navigation(kLeft, m);
    case 57418: return navigation(kRight, m);
    case 57419: return navigation(kUp, m);
    case 57420: return navigation(kDown, m);
    case 57421: return navigation(kPgUp, m);
    case 57422: return navigation(kPgDn, m);
    case 57423: return navigation(kHome, m);
    case 57424: return navigation(kEnd, m);
    case 57425: return navigation(kIns, m);
    case 57426: return navigation(kDel, m);
    default: break;
  }
  if (code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 57344 && code <= 63743)) return 0;
  if (code < 0x80 && (m.alt || m.ctrl)) {
    const char c = static_cast<char>(code);
    if (m.alt) return alt_key(c);
    switch (c) {
      case 'c': case 'C': return kBreakRequest;
      case 'j': case 'J': return kCtrlEnter;  // the fixed alternatives of the keyboard map
      case 'x': case 'X': return kCtrlEsc;
      case '@': return kCtrl2;   // Ctrl with the shifted forms of 2, 6 and -
      case '^': return kCtrl6;
      case '_': return kCtrlMinus;
      default: return ctrl_key(c);
    }
  }
  if (m.alt || m.ctrl) return 0;
  if (m.shift && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  const int b = cp437::from_unicode(static_cast<char32_t>(code));
  return b >= 0x20 ? static_cast<uint16_t>(b) : 0;
}

void emit(uint16_t code, std::vector<uint16_t>* out) {
  if (code != 0) out->push_back(code);
}

}  // namespace

bool KeyDecoder::pending() const {
  if (state_ == State::kPaste) return false;
  return state_ != State::kGround || reader_.in_character();
}

void KeyDecoder::flush(std::vector<uint16_t>* out) {
  switch (state_) {
    case State::kEsc: out->push_back(kEsc); break;
    case State::kEscEsc: out->push_back(kEsc); out->push_back(kEsc); break;
    case State::kSs3:
      if (params_.empty() && !alt_prefix_) out->push_back(alt_key('O'));
      break;
    case State::kPaste: return;
    default: break;
  }
  state_ = State::kGround;
  release_held(out);
  reader_.reset();
  drop_character_ = false;
  sequence_.clear();
}

bool KeyDecoder::private_sequence() const {
  return !params_.empty() && params_[0] >= '<' && params_[0] <= '?';
}

void KeyDecoder::collect(uint8_t b) {
  if (params_.size() < kMaxParams) {
    params_.push_back(static_cast<char>(b));
  } else {
    overlong_ = true;
  }
}

bool KeyDecoder::add_sequence(std::string_view sequence, uint16_t code) {
  if (sequence.size() < 2 || sequence[0] != '\x1b' || code == 0 || code == kBreakRequest) return false;
  // Taken only where the decoder sees the sequence end at its last byte, not before it.
  KeyDecoder probe(utf8_);
  std::vector<uint16_t> ignored;
  for (size_t i = 0; i < sequence.size(); ++i) {
    probe.step(static_cast<uint8_t>(sequence[i]), &ignored);
    const bool ended = probe.state_ == State::kGround && !probe.reader_.in_character();
    if (ended != (i + 1 == sequence.size())) return false;
  }
  return table_.emplace(std::string(sequence), code).second;
}

// With a table, the bytes of each escape sequence are kept; when the sequence has ended
// and the table has it, its code replaces whatever the decoding of it gave.
void KeyDecoder::feed(uint8_t b, std::vector<uint16_t>* out) {
  size_t before = out->size();
  const bool after_two_escs = state_ == State::kEscEsc;
  step(b, out);
  if (table_.empty()) return;
  if (b == 0x1B && state_ == State::kEsc) {  // a sequence starts, whatever came before it
    sequence_.assign(1, '\x1b');
    return;
  }
  // ESC ESC and no CSI or SS3 after them: an Esc, and the second ESC starts the sequence.
  if (after_two_escs && b != '[' && b != 'O') {
    sequence_.assign(1, '\x1b');
    ++before;  // the first one's Esc stays
  }
  if (sequence_.empty()) return;
  sequence_.push_back(static_cast<char>(b));
  if (state_ != State::kGround && state_ != State::kPaste) return;
  if (const auto it = table_.find(sequence_); it != table_.end()) {
    out->resize(before);
    out->push_back(it->second);
  }
  sequence_.clear();
}

void KeyDecoder::step(uint8_t b, std::vector<uint16_t>* out) {
  switch (state_) {
    case State::kGround:
      ground(b, out);
      return;
    case State::kEsc:
      state_ = State::kGround;
      if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::kCsi : State::kSs3;
        params_.clear();
        overlong_ = false;
        alt_prefix_ = false;
      } else if (b == 0x1B) {
        state_ = State::kEscEsc;
      } else if (b == 0x03) {
        out->push_back(kBreakRequest);
      } else if (b >= 0x80) {
        drop_character_ = true;  // Alt with a non-ASCII character has no code
        ground(b, out);
      } else if (b > 0x20 && b < 0x7F) {
        emit(alt_key(static_cast<char>(b)), out);
      }
      return;  // Alt with a control byte, space or Backspace has no code
    case State::kEscEsc:
      if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::kCsi : State::kSs3;
        params_.clear();
        overlong_ = false;
        alt_prefix_ = true;
        return;
      }
      out->push_back(kEsc);
      state_ = State::kEsc;
      step(b, out);
      return;
    case State::kCsi:
      if (b == '[' && params_.empty()) {
        state_ = State::kLinuxF;
      } else if (b == '$' && !private_sequence()) {
        state_ = State::kGround;  // rxvt ends Shift-modified keys with '$'
        if (!overlong_) csi_final(b, out);
      } else if (b >= 0x20 && b <= 0x3F) {
        collect(b);
      } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kGround;
        if (!overlong_) csi_final(b, out);
      } else {
        state_ = State::kGround;  // a broken sequence: drop it, the byte starts something new
        ground(b, out);
      }
      return;
    case State::kSs3:
      if (b >= 0x20 && b <= 0x3F) {
        collect(b);
      } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kGround;
        if (!overlong_) ss3_final(b, out);
      } else {
        state_ = State::kGround;
        ground(b, out);
      }
      return;
    case State::kLinuxF:
      state_ = State::kGround;
      if (b >= 'A' && b <= 'E') {
        emit(function_key(b - 'A' + 1, Mods{false, alt_prefix_, false}), out);
      } else if (b < 0x40 || b > 0x7E) {
        ground(b, out);
      }
      return;
    case State::kPaste:
      paste(b, out);
      return;
  }
}

void KeyDecoder::ground(uint8_t b, std::vector<uint16_t>* out) {
  if (reader_.in_character() || b >= 0x80) {
    if (text_byte(b, out)) ground(b, out);
    return;
  }
  if (b == 0x1B) {
    state_ = State::kEsc;
  } else if (b < 0x20 || b == 0x7F) {
    control(b, out);
  } else {
    character(b, out);
  }
}

// Where the locale is not UTF-8 the terminal most often sends UTF-8 all the same (a
// session with no locale set, say): a well-formed UTF-8 character is taken as that
// character, and only the bytes that do not make one are Latin-1.
bool KeyDecoder::text_byte(uint8_t b, std::vector<uint16_t>* out) {
  char32_t cp = 0;
  const int r = reader_.feed(b, &cp);
  if (!utf8_ && r != cp437::Utf8Reader::kBroken) held_.push_back(b);
  switch (r) {
    case cp437::Utf8Reader::kDone:
      held_.clear();
      character(cp, out);
      return false;
    case cp437::Utf8Reader::kBroken:
    case cp437::Utf8Reader::kDropped:
      if (utf8_) drop_character_ = false;  // the character is gone, and with it an Alt before it
      release_held(out);
      return r == cp437::Utf8Reader::kBroken;
    default:
      return false;
  }
}

void KeyDecoder::release_held(std::vector<uint16_t>* out) {
  std::string held;
  held.swap(held_);
  for (char h : held) character(static_cast<uint8_t>(h), out);
}

void KeyDecoder::character(char32_t cp, std::vector<uint16_t>* out) {
  if (drop_character_) {
    drop_character_ = false;
    return;
  }
  const int b = cp437::from_unicode(cp);
  if (b < 0x20) return;
  if (state_ == State::kPaste && pasted_++ >= kMaxPaste) return;
  out->push_back(static_cast<uint16_t>(b));
}

void KeyDecoder::control(uint8_t b, std::vector<uint16_t>* out) {
  switch (b) {
    case 0x00: out->push_back(kCtrlSpace); return;
    case 0x03: out->push_back(kBreakRequest); return;
    case 0x08: case 0x7F: out->push_back(kBackspace); return;
    case 0x09: out->push_back(kTab); return;
    case 0x0A: out->push_back(kCtrlEnter); return;
    case 0x0D: out->push_back(kEnter); return;
    case 0x18: out->push_back(kCtrlEsc); return;
    case 0x1E: out->push_back(kCtrl6); return;      // Ctrl-^
    case 0x1F: out->push_back(kCtrlMinus); return;  // Ctrl-_
    default: out->push_back(static_cast<uint16_t>(512 + 0x40 + b)); return;  // Ctrl-A..Z, [ \ ] ^ _
  }
}

void KeyDecoder::csi_final(uint8_t f, std::vector<uint16_t>* out) {
  if (private_sequence()) {  // answers to queries (mode reports, protocol answers): not keys
    if (reports_.size() < 8) reports_.push_back(params_ + static_cast<char>(f));
    return;
  }
  for (char c : params_) {
    if (c < '0' || c > ';') return;  // intermediates: no key of ours uses them
  }
  const Params p = parse_params(params_);
  const Mods m = mods_from_param(p.get(1, 1), alt_prefix_);
  const int n = p.get(0, 1);
  switch (f) {
    case '~':
      if (n == 27) {  // modifyOtherKeys: CSI 27 ; mods ; code ~
        emit(unicode_key(p.get(2, 0), m), out);
      } else if (n == 200) {
        state_ = State::kPaste;
        paste_match_ = 0;
        pasted_ = 0;
        reader_.reset();
      } else {
        emit(tilde_key(n, m), out);
      }
      return;
    case 'u':
      if (p.v[1][1] == 3) return;  // a key release
      emit(unicode_key(n, m), out);
      return;
    case '^': emit(tilde_key(n, Mods{false, m.alt, true}), out); return;    // rxvt: Ctrl
    case '$': emit(tilde_key(n, Mods{true, m.alt, false}), out); return;    // rxvt: Shift
    case '@': emit(tilde_key(n, Mods{true, m.alt, true}), out); return;     // rxvt: Ctrl-Shift
    case 'A': emit(navigation(kUp, m), out); return;
    case 'B': emit(navigation(kDown, m), out); return;
    case 'C': emit(navigation(kRight, m), out); return;
    case 'D': emit(navigation(kLeft, m), out); return;
    case 'H': emit(navigation(kHome, m), out); return;
    case 'F': emit(navigation(kEnd, m), out); return;
    case 'P': case 'Q': case 'R': case 'S': emit(function_key(f - 'P' + 1, m), out); return;
    case 'Z': emit(m.alt || m.ctrl ? 0 : kShiftTab, out); return;
    case 'a': emit(navigation(kUp, Mods{true, m.alt, false}), out); return;  // rxvt: Shift-arrows
    case 'b': emit(navigation(kDown, Mods{true, m.alt, false}), out); return;
    case 'c': emit(navigation(kRight, Mods{true, m.alt, false}), out); return;
    case 'd': emit(navigation(kLeft, Mods{true, m.alt, false}), out); return;
    default: return;
  }
}

void KeyDecoder::ss3_final(uint8_t f, std::vector<uint16_t>* out) {
  // Some terminals put the modifier after SS3 ("ESC O 5 P"); the last number is taken.
  for (char c : params_) {
    if (c < '0' || c > ';') return;
  }
  const Params p = parse_params(params_);
  const Mods m = mods_from_param(p.get(p.count - 1, 1), alt_prefix_);
  const bool plain = !m.alt && !m.ctrl;
  switch (f) {
    case 'A': emit(navigation(kUp, m), out); return;
    case 'B': emit(navigation(kDown, m), out); return;
    case 'C': emit(navigation(kRight, m), out); return;
    case 'D': emit(navigation(kLeft, m), out); return;
    case 'H': emit(navigation(kHome, m), out); return;
    case 'F': emit(navigation(kEnd, m), out); return;
    case 'P': case 'Q': case 'R': case 'S': emit(function_key(f - 'P' + 1, m), out); return;
    case 'a': emit(navigation(kUp, Mods{false, m.alt, true}), out); return;  // rxvt: Ctrl-arrows
    case 'b': emit(navigation(kDown, Mods{false, m.alt, true}), out); return;
    case 'c': emit(navigation(kRight, Mods{false, m.alt, true}), out); return;
    case 'd': emit(navigation(kLeft, Mods{false, m.alt, true}), out); return;
    // The keypad in application mode.
    case 'M': emit(keypad(kEnter, m), out); return;
    case 'j': emit(keypad(kPadStar, m), out); return;
    case 'k': emit(keypad(kPadPlus, m), out); return;
    case 'm': emit(keypad(kPadMinus, m), out); return;
    case 'l': emit(plain ? ',' : 0, out); return;
    case 'n': emit(plain ? '.' : 0, out); return;
    case 'o': emit(plain ? '/' : 0, out); return;
    case 'X': emit(plain ? '=' : 0, out); return;
    default:
      if (f >= 'p' && f <= 'y') emit(plain ? static_cast<uint16_t>('0' + f - 'p') : 0, out);
      return;
  }
}

// Inside a paste every byte is text until the end marker; control bytes are removed.
void KeyDecoder::paste(uint8_t b, std::vector<uint16_t>* out) {
  if (b == static_cast<uint8_t>(kPasteEnd[paste_match_])) {
    if (++paste_match_ == kPasteEnd.size()) {
      state_ = State::kGround;
      paste_match_ = 0;
      release_held(out);
      reader_.reset();
    }
    return;
  }
  if (paste_match_ > 0) {
    // Not the marker after all: what was held is text (its ESC is a control byte and goes).
    for (size_t i = 1; i < paste_match_; ++i) paste_content(static_cast<uint8_t>(kPasteEnd[i]), out);
    paste_match_ = 0;
    if (b == static_cast<uint8_t>(kPasteEnd[0])) {
      paste_match_ = 1;
      return;
    }
  }
  paste_content(b, out);
}

void KeyDecoder::paste_content(uint8_t b, std::vector<uint16_t>* out) {
  if (reader_.in_character() || b >= 0x80) {
    if (text_byte(b, out)) paste_content(b, out);
    return;
  }
  if (b < 0x20 || b == 0x7F) return;
  character(b, out);
}

std::vector<uint16_t> decode_keys(std::string_view bytes, bool utf8) {
  KeyDecoder d(utf8);
  std::vector<uint16_t> out;
  d.feed(bytes, &out);
  d.flush(&out);
  return out;
}

}  // namespace tagset::platform
