// Pause fields, point fields (a bar over the rows of a repeat group) and menu fields.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/sound.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

// Paints the attribute of a rectangle, characters kept.
void paint(int row, int col, int rows, int cols, uint8_t attr) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) put_cell(row + r, col + c, cell_at(row + r, col + c).ch, attr);
}

uint8_t upper(int c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); }

}  // namespace

Move run_pause(FieldEdit& e) {
  InScreen in(e.s);
  const std::string text = get_text(operand_at(e.f.d + kFldVar));
  const int w = static_cast<int>(text.size());
  const std::vector<Cell> under = save_area(e.row, e.col, 1, w);
  write_text(text, e.row, e.col, w, e.f.d[kEntAttr]);
  const uint16_t k = field_key(e.s);
  restore_area(under, e.row, e.col, 1, w);
  return k == keys::kEsc || k == keys::kUp ? Move::kBackward : Move::kForward;
}

Move run_point(FieldEdit& e) {
  ScreenContext& s = e.s;
  Field& f = e.f;
  const uint8_t* d = f.d;
  const bool wrap = entry_flags(d) & kOptWrap;
  const int rows = f.group ? std::max<int>(1, f.group[kGrpRows]) : 1;
  const int cols = f.group ? std::max<int>(1, f.group[kGrpCols]) : 1;
  const int total = rows * cols;
  const int bar_h = d[kPtHeight], bar_w = d[kPtWidth];
  auto blank = [&](int n) {
    auto [r, c] = entry_pos(s, d, n);
    return area_blank(r, c, bar_h, bar_w);
  };
  Input& in = state().input;
  in.selected = 0;
  int n = e.instance;
  if (blank(n)) {
    n = 0;
    for (int i = 1; i <= total && n == 0; ++i)
      if (!blank(i)) n = i;
    if (n == 0) return Move::kForward;
  }
  const Operand var = operand_at(d + kFldVar);
  auto store = [&](int row) {
    if (var == kOmitted) return;
    InScreen in_screen(s);
    put(var, static_cast<int32_t>(row));
  };

  enum class Out { kStay, kForward, kBackward };
  // One step of Tab (+1) or Shift-Tab (-1); returns the new row or leaves.
  auto tab = [&](int m, int dir, Out* out) {
    if (dir > 0) {
      if (m < total) return m + 1;
      if (wrap) return 1;
      *out = Out::kForward;
    } else {
      if (m > 1) return m - 1;
      if (wrap) return total;
      *out = Out::kBackward;
    }
    return m;
  };

  for (;;) {
    auto [r, c] = entry_pos(s, d, n);
    const std::vector<Cell> under = save_area(r, c, bar_h, bar_w);
    if (!s.complete_remaining) paint(r, c, bar_h, bar_w, d[kEntSelAttr]);
    const uint16_t k = field_key(s);
    restore_area(under, r, c, bar_h, bar_w);

    const bool choose = (k >= 32 && k <= 255) || k == keys::kEnter || k == keys::kBackspace || k == keys::kPgUp ||
                        k == keys::kPgDn || k == keys::kIns || k == keys::kDel || k == keys::kCtrlPgUp ||
                        k == keys::kCtrlPgDn;
    if (choose) {
      store(n);
      if (!in.alert_flag) in.selected = n;
      return Move::kForward;
    }
    if (k == keys::kEsc) return Move::kBackward;

    Out out = Out::kStay;
    int m = n, again = 0;  // again: the direction a move into a blank row repeats in
    const int row_in_col = (n - 1) % rows;
    switch (k) {
      case keys::kDown:
        again = 1;
        if (row_in_col < rows - 1)
          m = n + 1;
        else if (wrap)
          m = n - row_in_col;
        else
          out = Out::kForward;
        break;
      case keys::kUp:
        again = -1;
        if (row_in_col > 0)
          m = n - 1;
        else if (wrap)
          m = n + rows - 1;
        else
          out = Out::kForward;
        break;
      case keys::kTab:
        again = 1, m = tab(n, 1, &out);
        break;
      case keys::kShiftTab:
        again = -1, m = tab(n, -1, &out);
        break;
      case keys::kHome:
        again = 1, m = 1;
        break;
      case keys::kEnd:
        again = -1, m = total;
        break;
      case keys::kLeft:
        again = -1;
        if (cols == 1)
          m = tab(n, -1, &out);
        else
          m = n - rows >= 1 ? n - rows : n + rows * (cols - 1);
        break;
      case keys::kRight:
        again = 1;
        if (cols == 1)
          m = tab(n, 1, &out);
        else
          m = n + rows <= total ? n + rows : n - rows * (cols - 1);
        break;
      default:
        beep();
        continue;
    }
    for (int guard = 0; out == Out::kStay && blank(m) && guard <= total; ++guard) m = tab(m, again, &out);
    if (out == Out::kForward) {
      // Leaving off the end stores the row the bar was on, so it stays there.
      store(n);
      return Move::kForward;
    }
    if (out == Out::kBackward) return Move::kBackward;
    n = m;
  }
}

namespace {

// One run of a menu field: its items, the bar, and what each key does with the bar.
class MenuRun {
 public:
  MenuRun(ScreenContext& s, Field& f)
      : s_(s),
        items_(f.items),
        count_(static_cast<int>(f.items.size())),
        wrap_(entry_flags(f.d) & kOptWrap),
        at_once_(entry_flags(f.d) & kOptChooseAtOnce),
        var_(operand_at(f.d + kFldVar)),
        field_topic_(state().help.field_topic) {}

  // The item the bar starts on: the one whose text is the variable's value (else the
  // first), passing on over blank items.
  int first_item() const {
    int cur = 0;
    if (var_ != kOmitted) {
      InScreen in_screen(s_);
      const std::string value = trim_blanks(get_text(var_));
      for (int i = 0; i < count_; ++i)
        if (trim_blanks(entry_text(s_, items_[i].d)) == value) {
          cur = i;
          break;
        }
    }
    for (int guard = 0; blank(cur) && guard < count_; ++guard) cur = (cur + 1) % count_;
    return cur;
  }

  void draw_all() const {
    for (int i = 0; i < count_; ++i) draw(i, false);
  }
  void draw(int i, bool bar) const {
    auto [r, c] = entry_pos(s_, items_[i].d, 1);
    write_text(entry_text(s_, items_[i].d), r, c, -1, bar ? items_[i].d[kEntSelAttr] : items_[i].d[kEntAttr]);
  }

  // The bar on item `i`: the current area, the help topic, and the bar drawn. An item
  // with a help topic of its own shows that one while the bar is on it.
  void focus(int i) const {
    auto [r, c] = entry_pos(s_, items_[i].d, 1);
    Display& disp = state().display;
    disp.row = r, disp.col = c, disp.rows = 1, disp.cols = entry_width(s_, items_[i].d);
    const std::string t = topic_of(s_, operand_at(items_[i].d + kEntHelp));
    state().help.field_topic = t.empty() ? field_topic_ : t;
    if (!s_.complete_remaining) draw(i, true);
  }

  // True when item `i` may take the bar.
  bool usable(int i) const { return i >= 0 && i < count_ && !blank(i); }

  // One key with the bar on `cur`: the way out it takes, or none and in `next` the
  // item the bar goes to (it stays when that one is not usable).
  std::optional<Move> key(uint16_t k, int cur, int* next) {
    const MenuItem& item = items_[cur];
    switch (k) {
      case keys::kEnter:
      case keys::kCtrlEnter:  // when it is no alert key: the whole "form" is this one choice
        return choose(cur);
      case keys::kEsc:
        return Move::kBackward;
      case keys::kTab:
        return tab(cur, next);
      case keys::kShiftTab:
        return shift_tab(cur, next);
      case keys::kHome:
        *next = step(-1, 1);
        return std::nullopt;
      case keys::kEnd:
        *next = step(count_, -1);
        return std::nullopt;
      case keys::kUp:
        if (item.up < 0) return Move::kBackward;
        *next = item.up;
        return std::nullopt;
      case keys::kDown:
        if (item.down < 0) return wrap_ ? choose(cur) : Move::kForward;
        *next = item.down;
        return std::nullopt;
      case keys::kLeft:
        *next = item.left;
        return std::nullopt;
      case keys::kRight:
        *next = item.right;
        return std::nullopt;
      default:
        return letter(k, cur, next);
    }
  }

 private:
  bool blank(int i) const {
    auto [r, c] = entry_pos(s_, items_[i].d, 1);
    return area_blank(r, c, 1, entry_width(s_, items_[i].d));
  }

  // The item's own choice key, else the first non-blank character of its text.
  uint8_t choice_key(int i) const {
    const Operand key = operand_at(items_[i].d + kItemKey);
    if (key != kOmitted) {
      InScreen in_screen(s_);
      const std::string k = get_text(key);
      return k.empty() ? 0 : upper(static_cast<uint8_t>(k[0]));
    }
    const std::string text = entry_text(s_, items_[i].d);
    const size_t p = text.find_first_not_of(' ');
    return p == std::string::npos ? 0 : upper(static_cast<uint8_t>(text[p]));
  }

  // Item `i` chosen: its text to the variable and its number to selected_entry
  // (neither for an alert key).
  Move choose(int i) {
    Input& in = state().input;
    if (!in.alert_flag) {
      if (var_ != kOmitted) {
        InScreen in_screen(s_);
        put(var_, entry_text(s_, items_[i].d));
      }
      in.selected = i + 1;
    }
    return Move::kForward;
  }

  // Steps through table order, passing over blank items; -1 / count: ran off an end.
  int step(int from, int dir) const {
    int i = from;
    do i += dir;
    while (i >= 0 && i < count_ && blank(i));
    return i;
  }

  // Tab past the last item leaves forward, or with wrap goes round to the first.
  std::optional<Move> tab(int cur, int* next) const {
    *next = step(cur, 1);
    if (*next < count_) return std::nullopt;
    if (!wrap_) return Move::kForward;
    *next = step(-1, 1);
    return std::nullopt;
  }
  // Shift-Tab before the first leaves backward, or with wrap goes round to the last.
  std::optional<Move> shift_tab(int cur, int* next) const {
    *next = step(cur, -1);
    if (*next >= 0) return std::nullopt;
    if (!wrap_) return Move::kBackward;
    *next = step(count_, -1);
    return std::nullopt;
  }

  // A character: the next item round from the bar with it as its choice key, chosen at
  // once with that option. Any other key rings.
  std::optional<Move> letter(uint16_t k, int cur, int* next) {
    if (k >= 32 && k <= 255) {
      const uint8_t want = upper(k);
      for (int j = 1; j <= count_; ++j) {
        const int i = (cur + j) % count_;
        if (blank(i) || choice_key(i) != want) continue;
        *next = i;
        if (at_once_) return choose(i);
        return std::nullopt;
      }
    }
    beep();
    return std::nullopt;
  }

  ScreenContext& s_;
  const std::vector<MenuItem>& items_;
  const int count_;
  const bool wrap_, at_once_;
  const Operand var_;
  const std::string field_topic_;  // the field's topic, shown on items without one
};

}  // namespace

Move run_menu(FieldEdit& e) {
  state().input.selected = 0;
  if (e.f.items.empty()) return Move::kForward;
  MenuRun menu(e.s, e.f);
  int cur = menu.first_item();
  menu.draw_all();
  for (;;) {
    menu.focus(cur);
    const uint16_t k = field_key(e.s);
    menu.draw(cur, false);
    int next = cur;
    if (const std::optional<Move> out = menu.key(k, cur, &next)) return *out;
    if (menu.usable(next)) cur = next;
  }
}

}  // namespace tagset::screen
