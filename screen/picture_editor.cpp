// The entry-field editor for numeric, date, time and pattern pictures: edited
// position by position over the picture's digit positions, in right-entry mode
// (digits enter at the right-entry position and push left) or cursor mode.
//
// The picture (format/picture_layout.h) gives the width, the right-entry position R,
// the first and last edit positions F and L, the decimal point and its key, and per
// position its literal and type: digits (kDigit, kExpDigit) are edited, signs blank.
#include <vector>

#include "core/runtime.h"
#include "format/picture.h"
#include "format/picture_layout.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

using platform::CursorShape;

bool digit_char(char c) { return (c >= '0' && c <= '9') || c == ' '; }

class PictureEdit {
 public:
  explicit PictureEdit(const uint8_t* pic) : pic_(pic, pic + picture_size(pic)) {
    pic_[pic::kFlags] &= ~pic::kBlankWhenZero;                            // zero shows its digits
    if (kind() == kNumericPicture) pic_[pic::kOptions] &= ~pic::kFloating;  // sign and currency do not float
    width_ = pic_[pic::kWidth];
    right_ = pic_[pic::kRightEntryPos];
    first_ = pic_[pic::kFirstEdit];
    last_ = pic_[pic::kLastEdit];
  }

  int kind() const { return picture_kind(pic_.data()); }
  PictureView view() const { return PictureView(pic_.data()); }
  int type(int i) const { return view().type(i); }
  char literal(int i) const { return view().literal(i); }
  bool blank_zero(int i) const { return view().blank_zero(i); }
  bool is_digit(int i) const { return i >= 0 && i < width_ && (type(i) == pic::kDigit || type(i) == pic::kExpDigit); }
  bool is_sign(int i) const { return type(i) == pic::kSign || type(i) == pic::kSign2; }
  bool group_start(int i) const { return is_digit(i) && i > 0 && type(i - 1) == pic::kLiteral; }
  bool no_integer_digits() const { return kind() == kNumericPicture && pic_[pic::kIntegerDigits] == 0; }

  int next_digit(int from) const {
    for (int i = from + 1; i < width_; ++i)
      if (is_digit(i)) return i;
    return -1;
  }
  int prev_digit(int from) const {
    for (int i = from - 1; i >= 0; --i)
      if (is_digit(i)) return i;
    return -1;
  }

  void load(const std::string& value_text) {
    text_ = format_value(value_text, pic_.data());
    if (text_.find_first_not_of('*') == std::string::npos) text_ = format_value("0", pic_.data());
    text_.resize(width_, ' ');
  }

  // Digit positions "0", sign positions blank.
  void clear() {
    for (int i = 0; i < width_; ++i) {
      if (is_digit(i))
        text_[i] = '0';
      else if (is_sign(i))
        text_[i] = ' ';
    }
  }

  // Leading zeros before the cursor blank where the position asks for it, other
  // blank digit positions "0"; fill positions blank until the first significant digit.
  void normalise() {
    bool significant = false, any = false;
    for (int i = 0; i < width_; ++i) {
      if (!is_digit(i)) {
        if (type(i) == pic::kLiteral || type(i) == pic::kLiteral2 || type(i) == pic::kLiteral3) significant = false;
        if (type(i) == pic::kFillPos && kind() == kNumericPicture) text_[i] = any ? literal(i) : ' ';
        continue;
      }
      char& c = text_[i];
      if (c >= '1' && c <= '9') {
        significant = any = true;
      } else if (!significant && i < cursor && blank_zero(i)) {
        c = ' ';
      } else {
        c = '0';
      }
    }
  }

  std::vector<uint8_t> pic_;
  std::string text_;
  int width_ = 0, right_ = 0, first_ = 0, last_ = 0;
  int cursor = 0;
};

}  // namespace

Move edit_picture(FieldEdit& e) {
  ScreenContext& s = e.s;
  const uint8_t* d = e.f.d;
  const uint16_t fl = entry_flags(d);
  InScreen in(s);
  const Ref var = rt().resolve(operand_at(d + kFldVar), Access::kWrite);
  PictureEdit p(inner_desc(s.area, operand_at(d + kFldPicture)));
  const bool numeric = p.kind() == kNumericPicture || p.kind() == kScientificPicture;
  const bool auto_skip = fl & kOptAutoSkip;
  Input& input = state().input;

  bool right_entry = false, typed = false;
  int sign = 0;  // 0 none, +1 plus, -1 minus
  auto home = [&] {
    if (p.no_integer_digits()) right_entry = false;
    p.cursor = right_entry ? p.right_ : p.first_;
  };
  auto start = [&] {
    p.load(as_text(var));
    right_entry = (fl & kOptInsert) ? true : (fl & kOptOverwrite) ? false : input.insert;
    typed = false;
    sign = 0;
    home();
    p.normalise();
  };
  auto leave = [&](Move m) {
    hide_cursor();
    if (!(fl & (kOptInsert | kOptOverwrite))) set_insert(right_entry);
    return m;
  };
  auto full = [&] { return p.is_digit(p.first_) && p.text_[p.first_] >= '1' && p.text_[p.first_] <= '9'; };
  // Right: completes with auto-skip on a full right-entry field or on L in cursor mode.
  auto move_right = [&](bool typed_key) -> bool {
    if (auto_skip && ((right_entry && p.right_ == p.last_ && full()) || (!right_entry && p.cursor == p.last_)))
      return true;
    const int next = p.next_digit(p.cursor);
    if (next < 0 || next > p.last_) {
      if (!typed_key) beep();
    } else {
      p.cursor = next;
    }
    right_entry = false;
    return false;
  };

  start();
  for (;;) {
    write_text(p.text_, e.row, e.col, p.width_, d[kEntSelAttr]);
    if (s.complete_remaining)
      hide_cursor();
    else
      show_cursor(e.row, e.col + p.cursor, right_entry ? CursorShape::kHalfBlock : CursorShape::kUnderline);
    const uint16_t k = field_key(s);
    bool complete = false;
    const std::string before = p.text_;

    if (k <= 255 && digit_char(static_cast<char>(k)) && k >= 32) {
      const char digit = k == ' ' ? '0' : static_cast<char>(k);
      if (p.cursor > p.last_) {
        beep();
      } else if (!right_entry) {
        p.text_[p.cursor] = digit;
        complete = move_right(true);
      } else {
        if (!typed) p.clear();
        typed = true;
        if (full()) {
          if (p.right_ != p.last_) {
            // Full integer part: go on into the decimals, typing there as in cursor mode.
            right_entry = false;
            const int next = p.next_digit(p.cursor);
            if (next >= 0 && next <= p.last_) {
              p.cursor = next;
              p.text_[p.cursor] = digit;
              complete = move_right(true);
            } else {
              beep();
            }
          } else {
            beep();
          }
        } else {
          // Every digit from F up to the cursor moves one digit position left.
          for (int i = p.is_digit(p.first_) ? p.first_ : p.next_digit(p.first_); i >= 0 && i < p.cursor;) {
            const int next = p.next_digit(i);
            if (next < 0 || next > p.cursor) break;
            p.text_[i] = p.text_[next];
            i = next;
          }
          p.text_[p.cursor] = digit;
          if (p.right_ == p.last_ && auto_skip && full()) complete = true;
        }
      }
    } else if (numeric && (k == '+' || k == keys::kPadPlus || k == '-' || k == keys::kPadMinus)) {
      sign = (k == '+' || k == keys::kPadPlus) ? 1 : -1;
      complete = true;
    } else if (numeric && p.pic_[pic::kDecimalKey] != 0 && k == p.pic_[pic::kDecimalKey]) {
      const int first_decimal = p.next_digit(p.pic_[pic::kDecimalPos]);
      if (first_decimal >= 0) p.cursor = first_decimal, right_entry = false;
    } else if (k >= 32 && k <= 255) {
      const char c = static_cast<char>(k);
      if (!(p.cursor > 0 && !p.is_digit(p.cursor - 1) && p.literal(p.cursor - 1) == c)) {
        int target = -1;
        for (int i = p.cursor + 1; i < p.width_ && target < 0; ++i)
          if (p.group_start(i) && p.literal(i - 1) == c) target = i;
        if (target < 0) {
          beep();
        } else {
          // Right-justify what was typed in the current group before its closing literal.
          int gs = p.cursor;
          while (p.is_digit(gs - 1)) --gs;
          int ge = p.cursor;
          while (p.is_digit(ge + 1)) ++ge;
          std::string typed_digits;
          for (int i = gs; i < p.cursor; ++i)
            if (p.is_digit(i)) typed_digits.push_back(p.text_[i]);
          const int room = ge - gs + 1;
          std::string group(static_cast<size_t>(room - static_cast<int>(typed_digits.size())), '0');
          group += typed_digits;
          for (int i = 0; i < room; ++i) p.text_[gs + i] = group[i];
          p.cursor = target;
          right_entry = false;
        }
      }
    } else {
      switch (k) {
        case keys::kBackspace:
          if (right_entry) {
            for (int i = p.cursor; i >= 0;) {
              const int prev = p.prev_digit(i);
              if (prev < p.first_ || prev < 0) break;
              p.text_[i] = p.text_[prev];
              i = prev;
            }
            if (p.is_digit(p.first_))
              p.text_[p.first_] = '0';
            else if (int f = p.next_digit(p.first_); f >= 0)
              p.text_[f] = '0';
          } else {
            const int prev = p.prev_digit(p.cursor);
            if (prev < 0 || prev < p.first_) {
              beep();
            } else {
              p.cursor = prev;
              p.text_[prev] = '0';
            }
          }
          typed = true;
          break;
        case keys::kLeft: {
          const int prev = p.prev_digit(p.cursor);
          if (prev < 0 || prev < p.first_)
            beep();
          else
            p.cursor = prev;
          right_entry = false;
          break;
        }
        case keys::kRight:
          complete = move_right(false);
          break;
        case keys::kEnd:
          right_entry = false;
          p.cursor = p.last_;
          break;
        case keys::kHome:
          home();
          break;
        case keys::kIns:
          right_entry = !right_entry;
          home();
          break;
        case keys::kTab:
        case keys::kShiftTab: {
          int target = -1;
          if (k == keys::kTab) {
            for (int i = p.cursor + 1; i < p.width_ && target < 0; ++i)
              if (p.group_start(i)) target = i;
          } else {
            for (int i = p.cursor - 1; i >= 0 && target < 0; --i)
              if (p.group_start(i)) target = i;
          }
          if (target < 0)
            beep();
          else
            p.cursor = target, right_entry = false;
          break;
        }
        case keys::kCtrlHome:
          p.clear();
          typed = true;
          home();
          break;
        case keys::kCtrlEnd:
          for (int i = p.cursor; i < p.width_; ++i)
            if (p.is_digit(i)) p.text_[i] = '0';
          typed = true;
          break;
        case keys::kEnter:
        case keys::kDown:
        case keys::kPadPlus:
        case keys::kPadMinus:
          complete = true;
          break;
        case keys::kEsc:
          if (typed) {
            start();
            continue;
          }
          show_field_value(s, d, e.instance);
          return leave(Move::kBackward);
        case keys::kUp:
          show_field_value(s, d, e.instance);
          return leave(Move::kBackward);
        default:
          beep();
          break;
      }
    }
    if (p.text_ != before) typed = true;
    p.normalise();
    if (!complete) continue;

    // Forward completion. An alert key leaves the typed text shown and stores nothing.
    if (input.alert_flag) {
      write_text(p.text_, e.row, e.col, p.width_, d[kEntAttr]);
      return leave(Move::kForward);
    }
    std::string value = unformat_value(p.text_, p.pic_.data());
    if ((fl & kOptRequired) && (p.kind() == kDatePicture || p.kind() == kTimePicture) && text_to_long(value) == 0) {
      s.complete_remaining = false;
      home();
      beep();
      continue;
    }
    if (sign < 0 && !value.empty() && value[0] != '-' && text_to_real(value) != 0) value.insert(0, "-");
    if (sign > 0 && !value.empty() && value[0] == '-') value.erase(0, 1);
    // A picture variable keeps display text: it gets the value formatted through its own picture.
    store_text(var, var.type == Type::kPicture && var.picture ? format_value(value, var.picture) : value);
    show_field_value(s, d, e.instance);
    return leave(Move::kForward);
  }
}

}  // namespace tagset::screen
