// The entry-field editor for numeric, date, time and pattern pictures: edited
// position by position over the picture's digit positions, in right-entry mode
// (digits enter at the right-entry position and push left) or cursor mode.
//
// The picture (format/picture_layout.h) gives the width, the right-entry position R,
// the first and last edit positions F and L, the decimal point and its key, and per
// position its literal and type: digits (kDigit, kExpDigit) are edited, signs blank.
#include <optional>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/sound.h"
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

// What a key leads to.
enum class Outcome { kStay, kComplete, kRestart, kBack };

class PictureEdit {
 public:
  PictureEdit(const uint8_t* pic, uint16_t flags)
      : pic_(pic, pic + picture_size(pic)), flags_(flags), auto_skip_((flags & kOptAutoSkip) != 0) {
    pic_[pic::kFlags] &= ~pic::kBlankWhenZero;                              // zero shows its digits
    if (kind() == kNumericPicture) pic_[pic::kOptions] &= ~pic::kFloating;  // sign and currency do not float
    width_ = pic_[pic::kWidth];
    right_ = pic_[pic::kRightEntryPos];
    first_ = pic_[pic::kFirstEdit];
    last_ = pic_[pic::kLastEdit];
  }

  // --- the picture ---
  int kind() const { return picture_kind(pic_.data()); }
  bool numeric() const { return kind() == kNumericPicture || kind() == kScientificPicture; }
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

  // --- editing ---
  // (Again) from the variable's value: the mode from the field's option or the global one.
  void start(const std::string& value_text, bool global_insert) {
    load(value_text);
    right_entry = (flags_ & kOptInsert) ? true : (flags_ & kOptOverwrite) ? false : global_insert;
    typed_ = false;
    sign_ = 0;
    home();
    normalise();
  }

  void home() {
    if (no_integer_digits()) right_entry = false;
    cursor = right_entry ? right_ : first_;
  }

  // One key: what it does to the text and the cursor, and where it leads.
  Outcome key(uint16_t k) {
    const std::string before = text_;
    Outcome o = Outcome::kStay;
    if (k <= 255 && digit_char(static_cast<char>(k)) && k >= 32) {
      o = type_digit(k == ' ' ? '0' : static_cast<char>(k)) ? Outcome::kComplete : Outcome::kStay;
    } else if (numeric() && (k == '+' || k == keys::kPadPlus || k == '-' || k == keys::kPadMinus)) {
      sign_ = (k == '+' || k == keys::kPadPlus) ? 1 : -1;
      o = Outcome::kComplete;
    } else if (numeric() && pic_[pic::kDecimalKey] != 0 && k == pic_[pic::kDecimalKey]) {
      to_decimals();
    } else if (k >= 32 && k <= 255) {
      type_literal(static_cast<char>(k));
    } else {
      o = edit_key(k);
    }
    if (o == Outcome::kRestart || o == Outcome::kBack) return o;
    if (text_ != before) typed_ = true;
    normalise();
    return o;
  }

  // The value to store, signed as the completing key asked; none for a required
  // date or time left at zero.
  std::optional<std::string> value(bool required) const {
    std::string v = unformat_value(text_, pic_.data());
    if (required && (kind() == kDatePicture || kind() == kTimePicture) && text_to_long(v) == 0) return std::nullopt;
    if (sign_ < 0 && !v.empty() && v[0] != '-' && text_to_real(v) != 0) v.insert(0, "-");
    if (sign_ > 0 && !v.empty() && v[0] == '-') v.erase(0, 1);
    return v;
  }

  std::string text_;
  int width_ = 0;
  int cursor = 0;
  bool right_entry = false;

 private:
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

  bool full() const { return is_digit(first_) && text_[first_] >= '1' && text_[first_] <= '9'; }

  // Right: completes with auto-skip on a full right-entry field or on L in cursor mode.
  bool move_right(bool typed_key) {
    if (auto_skip_ && ((right_entry && right_ == last_ && full()) || (!right_entry && cursor == last_))) return true;
    const int next = next_digit(cursor);
    if (next < 0 || next > last_) {
      if (!typed_key) beep();
    } else {
      cursor = next;
    }
    right_entry = false;
    return false;
  }

  // A digit typed (a blank types 0). True when the field completes.
  bool type_digit(char digit) {
    if (cursor > last_) {
      beep();
      return false;
    }
    if (!right_entry) {
      text_[cursor] = digit;
      return move_right(true);
    }
    if (!typed_) clear();
    typed_ = true;
    if (!full()) {
      push_in(digit);
      return right_ == last_ && auto_skip_ && full();
    }
    if (right_ == last_) {
      beep();
      return false;
    }
    // Full integer part: go on into the decimals, typing there as in cursor mode.
    right_entry = false;
    const int next = next_digit(cursor);
    if (next < 0 || next > last_) {
      beep();
      return false;
    }
    cursor = next;
    text_[cursor] = digit;
    return move_right(true);
  }

  // Right entry: every digit from F up to the cursor moves one digit position left,
  // and the digit typed comes in at the cursor.
  void push_in(char digit) {
    for (int i = is_digit(first_) ? first_ : next_digit(first_); i >= 0 && i < cursor;) {
      const int next = next_digit(i);
      if (next < 0 || next > cursor) break;
      text_[i] = text_[next];
      i = next;
    }
    text_[cursor] = digit;
  }

  // The decimal key: to the first decimal, in cursor mode.
  void to_decimals() {
    const int first_decimal = next_digit(pic_[pic::kDecimalPos]);
    if (first_decimal >= 0) cursor = first_decimal, right_entry = false;
  }

  // Another character typed: the literal that opens a later group closes the current
  // one there (nothing when the cursor already stands just after it).
  void type_literal(char c) {
    if (cursor > 0 && !is_digit(cursor - 1) && literal(cursor - 1) == c) return;
    int target = -1;
    for (int i = cursor + 1; i < width_ && target < 0; ++i)
      if (group_start(i) && literal(i - 1) == c) target = i;
    if (target < 0) {
      beep();
      return;
    }
    // Right-justify what was typed in the current group before its closing literal.
    int gs = cursor;
    while (is_digit(gs - 1)) --gs;
    int ge = cursor;
    while (is_digit(ge + 1)) ++ge;
    std::string typed_digits;
    for (int i = gs; i < cursor; ++i)
      if (is_digit(i)) typed_digits.push_back(text_[i]);
    const int room = ge - gs + 1;
    std::string group(static_cast<size_t>(room - static_cast<int>(typed_digits.size())), '0');
    group += typed_digits;
    for (int i = 0; i < room; ++i) text_[gs + i] = group[i];
    cursor = target;
    right_entry = false;
  }

  // The editing and moving keys.
  Outcome edit_key(uint16_t k) {
    switch (k) {
      case keys::kBackspace:
        backspace();
        break;
      case keys::kLeft:
        move_left();
        break;
      case keys::kRight:
        return move_right(false) ? Outcome::kComplete : Outcome::kStay;
      case keys::kEnd:
        right_entry = false;
        cursor = last_;
        break;
      case keys::kHome:
        home();
        break;
      case keys::kIns:
        right_entry = !right_entry;
        home();
        break;
      case keys::kTab:
      case keys::kShiftTab:
        to_group(k == keys::kTab);
        break;
      case keys::kCtrlHome:
        clear();
        typed_ = true;
        home();
        break;
      case keys::kCtrlEnd:
        for (int i = cursor; i < width_; ++i)
          if (is_digit(i)) text_[i] = '0';
        typed_ = true;
        break;
      case keys::kEnter:
      case keys::kDown:
      case keys::kPadPlus:
      case keys::kPadMinus:
        return Outcome::kComplete;
      case keys::kEsc:
        return typed_ ? Outcome::kRestart : Outcome::kBack;
      case keys::kUp:
        return Outcome::kBack;
      default:
        beep();
        break;
    }
    return Outcome::kStay;
  }

  // Right entry: the digits up to the cursor move one position right, F gets 0.
  // Cursor mode: back one digit, which becomes 0.
  void backspace() {
    if (right_entry) {
      for (int i = cursor; i >= 0;) {
        const int prev = prev_digit(i);
        if (prev < first_ || prev < 0) break;
        text_[i] = text_[prev];
        i = prev;
      }
      if (is_digit(first_))
        text_[first_] = '0';
      else if (int f = next_digit(first_); f >= 0)
        text_[f] = '0';
    } else {
      const int prev = prev_digit(cursor);
      if (prev < 0 || prev < first_) {
        beep();
      } else {
        cursor = prev;
        text_[prev] = '0';
      }
    }
    typed_ = true;
  }

  void move_left() {
    const int prev = prev_digit(cursor);
    if (prev < 0 || prev < first_)
      beep();
    else
      cursor = prev;
    right_entry = false;
  }

  // Tab and Shift-Tab: to the start of the next or previous group of digits.
  void to_group(bool forward) {
    int target = -1;
    if (forward) {
      for (int i = cursor + 1; i < width_ && target < 0; ++i)
        if (group_start(i)) target = i;
    } else {
      for (int i = cursor - 1; i >= 0 && target < 0; --i)
        if (group_start(i)) target = i;
    }
    if (target < 0)
      beep();
    else
      cursor = target, right_entry = false;
  }

  std::vector<uint8_t> pic_;
  const uint16_t flags_;
  const bool auto_skip_;
  int right_ = 0, first_ = 0, last_ = 0;
  bool typed_ = false;
  int sign_ = 0;  // asked by the completing key: 0 none, +1 plus, -1 minus
};

}  // namespace

Move edit_picture(FieldEdit& e) {
  ScreenContext& s = e.s;
  const uint8_t* d = e.f.d;
  const uint16_t fl = entry_flags(d);
  InScreen in(s);
  const Ref var = rt().resolve(operand_at(d + kFldVar), Access::kWrite);
  PictureEdit p(inner_desc(s.area, operand_at(d + kFldPicture)), fl);
  Input& input = state().input;
  auto leave = [&](Move m) {
    hide_cursor();
    if (!(fl & (kOptInsert | kOptOverwrite))) set_insert(p.right_entry);
    return m;
  };

  p.start(as_text(var), input.insert);
  for (;;) {
    write_text(p.text_, e.row, e.col, p.width_, d[kEntSelAttr]);
    if (s.complete_remaining)
      hide_cursor();
    else
      show_cursor(e.row, e.col + p.cursor, p.right_entry ? CursorShape::kHalfBlock : CursorShape::kUnderline);
    switch (p.key(field_key(s))) {
      case Outcome::kStay:
        continue;
      case Outcome::kRestart:
        p.start(as_text(var), input.insert);
        continue;
      case Outcome::kBack:
        show_field_value(s, d, e.instance);
        return leave(Move::kBackward);
      case Outcome::kComplete:
        break;
    }
    // Forward completion. An alert key leaves the typed text shown and stores nothing.
    if (input.alert_flag) {
      write_text(p.text_, e.row, e.col, p.width_, d[kEntAttr]);
      return leave(Move::kForward);
    }
    const std::optional<std::string> value = p.value((fl & kOptRequired) != 0);
    if (!value) {
      s.complete_remaining = false;
      p.home();
      beep();
      continue;
    }
    // A picture variable keeps display text: it gets the value formatted through its own picture.
    store_text(var, var.type == Type::kPicture && var.picture ? format_value(*value, var.picture) : *value);
    show_field_value(s, d, e.instance);
    return leave(Move::kForward);
  }
}

}  // namespace tagset::screen
