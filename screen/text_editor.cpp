// The entry-field editor for string pictures: a blank-padded edit buffer as wide as
// the picture, insert or overwrite, scrolled when wider than the visible part.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "format/blanks.h"
#include "format/picture.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/keys.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

using platform::CursorShape;

uint8_t upper(uint8_t c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); }
uint8_t lower(uint8_t c) { return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// A field's insert or overwrite option sets the mode while it is edited and puts the
// global mode back on every way out; without an option, Ins changes the global mode.
class InsertScope {
 public:
  explicit InsertScope(uint16_t flags)
      : saved_(state().input.insert), own_((flags & (kOptInsert | kOptOverwrite)) != 0) {
    if (flags & kOptInsert)
      set_insert(true);
    else if (flags & kOptOverwrite)
      set_insert(false);
  }
  ~InsertScope() {
    if (own_) set_insert(saved_);
  }

 private:
  bool saved_, own_;
};

bool insert_mode() { return state().input.insert; }

// What a key leads to.
enum class Outcome { kStay, kComplete, kRestart, kBack };

// The edit buffer of one string field, blank-padded to the picture's width, with the
// cursor and the part scrolled into view.
struct TextBuffer {
  std::string buf;
  std::string original;  // the variable's value when the field was entered
  int pos = 0, scroll = 0, visible = 0;
  uint16_t flags = 0;
  bool digits_only = false;  // a number variable: digits, point, sign and exponent only
  bool changed = false;      // typed into since entered or since Esc
  bool past_end = false;     // the last position was just typed into: the cursor stays on it

  int len() const { return static_cast<int>(buf.size()); }
  bool last_blank() const { return buf.empty() || buf.back() == ' '; }

  void draw(const FieldEdit& e, uint8_t attr) {
    scroll = std::clamp(scroll, std::max(0, pos - visible + 1), std::min(pos, len() - visible));
    scroll = std::max(0, scroll);
    write_text(std::string_view(buf).substr(scroll), e.row, e.col, visible, attr);
    if (e.s.complete_remaining) {
      hide_cursor();
    } else {
      show_cursor(e.row, e.col + pos - scroll, cursor_shape());
    }
  }

  CursorShape cursor_shape() const {
    return insert_mode() ? CursorShape::kHalfBlock : digits_only ? CursorShape::kFullBlock : CursorShape::kUnderline;
  }

  // A blank buffer completed in a required field: the bell, and in the field a word of
  // why, with the cursor at the start; the key that ends it is handed back, for the field
  // to take as any other (the first letter of the name goes in, Esc leaves).
  uint16_t refuse_blank(FieldEdit& e, uint8_t attr) {
    beep();
    pos = scroll = 0;
    const std::string_view why = visible >= 24 ? "Required: please fill in" : "Required";
    write_text(why, e.row, e.col, visible, attr);
    show_cursor(e.row, e.col, cursor_shape());
    return field_key(e.s);
  }

  // One key: what it does to the buffer and the cursor, and where it leads.
  Outcome key(uint16_t k) {
    if (k == keys::kPadPlus) k = '+';
    if (k == keys::kPadMinus) k = '-';
    if (k == keys::kShiftSpace) k = ' ';
    const std::string before = buf;
    Outcome o = Outcome::kStay;
    const bool full = past_end;
    past_end = false;
    if (k >= 32 && k <= 255 && full) {
      // A key typed past the end is dropped, and the bell says so (the last character stays).
      beep();
      past_end = true;
    } else if (k == keys::kBackspace && full) {
      buf[pos] = ' ';  // the character just typed, under the cursor
    } else if (k >= 32 && k <= 255) {
      o = type(static_cast<uint8_t>(k));
    } else if (!move_key(k, &o) && !edit_key(k, &o)) {
      o = leave_key(k);
    }
    if (o == Outcome::kRestart || o == Outcome::kBack) return o;
    if (buf != before) changed = true;
    return o;
  }

  // Left-justify: leading blanks move to the end.
  void left_justify() {
    buf = padded(trim_leading_blanks(buf), buf.size());
    pos = 0;
  }

 private:
  static Outcome completes(bool yes) { return yes ? Outcome::kComplete : Outcome::kStay; }

  // Right: true when the field completes (auto-skip off the end).
  bool right(bool typed) {
    if (pos + 1 < len()) {
      ++pos;
    } else if (flags & kOptAutoSkip) {
      return true;
    } else if (!typed) {
      beep();
    }
    return false;
  }

  // A character typed: inserted or written over at the cursor.
  Outcome type(uint8_t c) {
    if (flags & kOptUpper) c = upper(c);
    const bool ok = !digits_only || std::isdigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E';
    if (!ok || (insert_mode() && !last_blank())) {
      beep();
      return Outcome::kStay;
    }
    if (insert_mode()) {
      buf.insert(buf.begin() + pos, static_cast<char>(c));
      buf.pop_back();
    } else {
      buf[pos] = static_cast<char>(c);
    }
    past_end = pos + 1 >= len() && !(flags & kOptAutoSkip);
    return completes(right(true));
  }

  // The keys that move the cursor. False: not one of them.
  bool move_key(uint16_t k, Outcome* o) {
    switch (k) {
      case keys::kRight:
        *o = completes(right(false));
        return true;
      case keys::kLeft:
        if (pos > 0)
          --pos;
        else
          beep();
        return true;
      case keys::kHome:
        pos = pos != scroll ? scroll : 0;
        return true;
      case keys::kEnd: {
        const int after = static_cast<int>(buf.find_last_not_of(' ') + 1);  // npos + 1 == 0
        const int last_visible = std::min(scroll + visible, len()) - 1;
        pos = after < last_visible || pos == last_visible ? std::min(after, len() - 1) : last_visible;
        return true;
      }
      case keys::kTab: {
        const int next = (pos / 8 + 1) * 8;
        if (next < len())
          pos = next;
        else if (flags & kOptAutoSkip)
          *o = Outcome::kComplete;
        else if (pos == len() - 1)
          beep();
        else
          pos = len() - 1;
        return true;
      }
      case keys::kShiftTab:
        if (pos == 0)
          beep();
        else
          pos = (pos - 1) / 8 * 8;
        return true;
      case keys::kCtrlLeft:
        while (pos > 0 && buf[pos - 1] == ' ') --pos;
        while (pos > 0 && buf[pos - 1] != ' ') --pos;
        return true;
      case keys::kCtrlRight: {
        int p = pos;
        while (p < len() && buf[p] != ' ') ++p;
        while (p < len() && buf[p] == ' ') ++p;
        if (p < len()) pos = p;
        return true;
      }
      default:
        return false;
    }
  }

  // The keys that change the buffer in place. False: not one of them.
  bool edit_key(uint16_t k, Outcome* o) {
    switch (k) {
      case keys::kBackspace:
        if (pos == 0) return true;
        if (insert_mode()) {
          buf.erase(buf.begin() + pos - 1);
          buf.push_back(' ');
        } else {
          buf[pos - 1] = ' ';
        }
        --pos;
        return true;
      case keys::kDel:
        if (pos >= len()) {
          beep();
        } else {
          buf.erase(buf.begin() + pos);
          buf.push_back(' ');
        }
        return true;
      case keys::kPadStar:
        if (!last_blank()) {
          beep();
        } else {
          buf.insert(buf.begin() + pos, ' ');
          buf.pop_back();
        }
        return true;
      case keys::kIns:
        set_insert(!insert_mode());
        return true;
      case keys::kCtrlHome:
        buf.assign(buf.size(), ' ');
        pos = 0;
        return true;
      case keys::kCtrlEnd:
        std::fill(buf.begin() + pos, buf.end(), ' ');
        return true;
      case keys::kCtrlBackslash: {  // switches the case of the character at the cursor
        const uint8_t c = static_cast<uint8_t>(buf[pos]);
        if (flags & kOptUpper) {
          beep();
        } else {
          buf[pos] = static_cast<char>(upper(c) != c ? upper(c) : lower(c));
          *o = completes(right(true));
        }
        return true;
      }
      default:
        return false;
    }
  }

  // The keys that leave the field; any other key rings.
  Outcome leave_key(uint16_t k) {
    switch (k) {
      case keys::kEnter:
      case keys::kDown:
        return Outcome::kComplete;
      case keys::kEsc:  // the first Esc after typing puts the value back, the next one leaves
        buf = original;
        pos = 0;
        if (!changed) return Outcome::kBack;
        changed = false;
        return Outcome::kRestart;
      case keys::kUp:
        buf = original;
        return Outcome::kBack;
      default:
        beep();
        return Outcome::kStay;
    }
  }
};

}  // namespace

Move edit_text(FieldEdit& e) {
  ScreenContext& s = e.s;
  const uint8_t* d = e.f.d;
  const uint16_t fl = entry_flags(d);
  InsertScope insert_scope(fl);
  InScreen in(s);
  const Ref var = rt().resolve(operand_at(d + kFldVar), Access::kWrite);
  const uint8_t* pic = inner_desc(s.area, operand_at(d + kFldPicture));
  const int width = picture_width(pic);
  TextBuffer t;
  t.flags = fl;
  t.digits_only = is_numeric(var);
  t.original = padded(as_text(var), width);
  t.buf = t.original;
  t.visible = std::max(1, std::min(width, 81 - e.col));
  auto finish = [&](Move m) {
    hide_cursor();
    if (m == Move::kBackward) show_field_value(s, d, e.instance);
    return m;
  };

  std::optional<uint16_t> next;  // a key already read, for the field to take first
  for (;;) {
    t.draw(e, d[kEntSelAttr]);
    const Outcome o = t.key(next ? *std::exchange(next, std::nullopt) : field_key(s));
    if (o == Outcome::kBack) return finish(Move::kBackward);
    if (o != Outcome::kComplete) continue;

    // Forward completion.
    if (state().input.alert_flag) {  // the typed text stays shown, the variable keeps its value
      t.draw(e, d[kEntAttr]);
      return finish(Move::kForward);
    }
    if ((fl & kOptRequired) && t.buf.find_first_not_of(' ') == std::string::npos) {
      s.complete_remaining = false;
      next = t.refuse_blank(e, d[kEntSelAttr]);
      continue;
    }
    if (fl & kOptLeftJustify) {
      t.left_justify();
      t.draw(e, d[kEntSelAttr]);
    }
    store_text(var, t.buf);
    show_field_value(s, d, e.instance);
    return finish(Move::kForward);
  }
}

}  // namespace tagset::screen
