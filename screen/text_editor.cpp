// The entry-field editor for string pictures: a blank-padded edit buffer as wide as
// the picture, insert or overwrite, scrolled when wider than the visible part.
#include <algorithm>
#include <cctype>

#include "platform/bytes.h"
#include "core/runtime.h"
#include "format/picture.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

using platform::CursorShape;

uint8_t upper(uint8_t c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); }
uint8_t lower(uint8_t c) { return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

struct TextBuffer {
  std::string buf;
  int pos = 0, scroll = 0, visible = 0;
  int len() const { return static_cast<int>(buf.size()); }
  bool last_blank() const { return buf.empty() || buf.back() == ' '; }
};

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

}  // namespace

Move edit_text(FieldEdit& e) {
  ScreenContext& s = e.s;
  const uint8_t* d = e.f.d;
  const uint16_t fl = entry_flags(d);
  InsertScope insert_scope(fl);
  InScreen in(s);
  const Ref var = rt().resolve(operand_at(d + kFldVar), Access::kWrite);
  const uint8_t* pic = inner_desc(s.area, operand_at(d + kFldPicture));
  const bool digits_only = is_numeric(var);
  TextBuffer t;
  const int width = picture_width(pic);
  const std::string original = padded(as_text(var), width);
  t.buf = original;
  t.visible = std::max(1, std::min(width, 81 - e.col));
  bool changed = false;

  auto draw = [&](uint8_t attr) {
    t.scroll = std::clamp(t.scroll, std::max(0, t.pos - t.visible + 1), std::min(t.pos, t.len() - t.visible));
    t.scroll = std::max(0, t.scroll);
    write_text(std::string_view(t.buf).substr(t.scroll), e.row, e.col, t.visible, attr);
    if (s.complete_remaining) {
      hide_cursor();
    } else {
      const CursorShape shape = state().input.insert ? CursorShape::kHalfBlock
                                : digits_only        ? CursorShape::kFullBlock
                                                     : CursorShape::kUnderline;
      show_cursor(e.row, e.col + t.pos - t.scroll, shape);
    }
  };
  auto finish = [&](Move m) {
    hide_cursor();
    if (m == Move::kBackward) show_field_value(s, d, e.instance);
    return m;
  };
  auto right = [&](bool typed) -> bool {  // true: the field completes
    if (t.pos + 1 < t.len()) {
      ++t.pos;
    } else if (fl & kOptAutoSkip) {
      return true;
    } else if (!typed) {
      beep();
    }
    return false;
  };

  for (;;) {
    draw(d[kEntSelAttr]);
    uint16_t k = field_key(s);
    if (k == keys::kPadPlus) k = '+';
    if (k == keys::kPadMinus) k = '-';
    if (k == keys::kShiftSpace) k = ' ';
    bool complete = false;
    const std::string before = t.buf;
    if (k >= 32 && k <= 255) {
      uint8_t c = static_cast<uint8_t>(k);
      if (fl & kOptUpper) c = upper(c);
      const bool ok = !digits_only || std::isdigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E';
      if (!ok || (state().input.insert && !t.last_blank())) {
        beep();
      } else {
        if (state().input.insert) {
          t.buf.insert(t.buf.begin() + t.pos, static_cast<char>(c));
          t.buf.pop_back();
        } else {
          t.buf[t.pos] = static_cast<char>(c);
        }
        complete = right(true);
      }
    } else {
      switch (k) {
        case keys::kRight:
          complete = right(false);
          break;
        case keys::kLeft:
          if (t.pos > 0)
            --t.pos;
          else
            beep();
          break;
        case keys::kHome:
          t.pos = t.pos != t.scroll ? t.scroll : 0;
          break;
        case keys::kEnd: {
          const int after = static_cast<int>(t.buf.find_last_not_of(' ') + 1);  // npos + 1 == 0
          const int last_visible = std::min(t.scroll + t.visible, t.len()) - 1;
          t.pos = after < last_visible || t.pos == last_visible ? std::min(after, t.len() - 1) : last_visible;
          break;
        }
        case keys::kTab: {
          const int next = (t.pos / 8 + 1) * 8;
          if (next < t.len())
            t.pos = next;
          else if (fl & kOptAutoSkip)
            complete = true;
          else if (t.pos == t.len() - 1)
            beep();
          else
            t.pos = t.len() - 1;
          break;
        }
        case keys::kShiftTab:
          if (t.pos == 0)
            beep();
          else
            t.pos = (t.pos - 1) / 8 * 8;
          break;
        case keys::kCtrlLeft:
          while (t.pos > 0 && t.buf[t.pos - 1] == ' ') --t.pos;
          while (t.pos > 0 && t.buf[t.pos - 1] != ' ') --t.pos;
          break;
        case keys::kCtrlRight: {
          int p = t.pos;
          while (p < t.len() && t.buf[p] != ' ') ++p;
          while (p < t.len() && t.buf[p] == ' ') ++p;
          if (p < t.len()) t.pos = p;
          break;
        }
        case keys::kBackspace:
          if (t.pos == 0) break;
          if (state().input.insert) {
            t.buf.erase(t.buf.begin() + t.pos - 1);
            t.buf.push_back(' ');
          } else {
            t.buf[t.pos - 1] = ' ';
          }
          --t.pos;
          break;
        case keys::kDel:
          if (t.pos >= t.len()) {
            beep();
          } else {
            t.buf.erase(t.buf.begin() + t.pos);
            t.buf.push_back(' ');
          }
          break;
        case keys::kPadStar:
          if (!t.last_blank()) {
            beep();
          } else {
            t.buf.insert(t.buf.begin() + t.pos, ' ');
            t.buf.pop_back();
          }
          break;
        case keys::kIns:
          set_insert(!state().input.insert);
          break;
        case keys::kCtrlHome:
          t.buf.assign(t.buf.size(), ' ');
          t.pos = 0;
          break;
        case keys::kCtrlEnd:
          std::fill(t.buf.begin() + t.pos, t.buf.end(), ' ');
          break;
        case keys::kCtrlBackslash: {
          const uint8_t c = static_cast<uint8_t>(t.buf[t.pos]);
          if (fl & kOptUpper) {
            beep();
          } else {
            t.buf[t.pos] = static_cast<char>(upper(c) != c ? upper(c) : lower(c));
            complete = right(true);
          }
          break;
        }
        case keys::kEnter:
        case keys::kDown:
          complete = true;
          break;
        case keys::kEsc:
          t.buf = original;
          t.pos = 0;
          if (!changed) return finish(Move::kBackward);
          changed = false;
          continue;
        case keys::kUp:
          t.buf = original;
          return finish(Move::kBackward);
        default:
          beep();
          break;
      }
    }
    if (t.buf != before) changed = true;
    if (!complete) continue;

    // Forward completion.
    if (state().input.alert_flag) {  // the typed text stays shown, the variable keeps its value
      draw(d[kEntAttr]);
      return finish(Move::kForward);
    }
    if ((fl & kOptRequired) && t.buf.find_first_not_of(' ') == std::string::npos) {
      s.complete_remaining = false;
      hide_cursor();
      write_text(std::string(t.visible, '\xDB'), e.row, e.col, t.visible, d[kEntSelAttr]);
      wait_key();
      continue;
    }
    if (fl & kOptLeftJustify) {
      const size_t lead = t.buf.find_first_not_of(' ');
      if (lead != std::string::npos) t.buf = padded(t.buf.substr(lead), t.buf.size());
      t.pos = 0;
      draw(d[kEntSelAttr]);
    }
    store_text(var, t.buf);
    show_field_value(s, d, e.instance);
    return finish(Move::kForward);
  }
}

}  // namespace tagset::screen
