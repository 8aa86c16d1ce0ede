// Pause fields, point fields (a bar over the rows of a repeat group) and menu fields.
#include <cctype>

#include "core/runtime.h"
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
    if (n == 0) {
      f.no_input = true;
      return Move::kForward;
    }
  }
  f.no_input = false;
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

Move run_menu(FieldEdit& e) {
  ScreenContext& s = e.s;
  Field& f = e.f;
  auto& items = f.items;
  Input& in = state().input;
  in.selected = 0;
  if (items.empty()) return Move::kForward;
  const int count = static_cast<int>(items.size());
  const bool wrap = entry_flags(f.d) & kOptWrap;
  const bool at_once = entry_flags(f.d) & kOptChooseAtOnce;
  const Operand var = operand_at(f.d + kFldVar);
  auto blank = [&](int i) {
    auto [r, c] = entry_pos(s, items[i].d, 1);
    return area_blank(r, c, 1, entry_width(s, items[i].d));
  };
  auto choice_key = [&](int i) -> uint8_t {
    const Operand key = operand_at(items[i].d + kItemKey);
    if (key != kOmitted) {
      InScreen in_screen(s);
      const std::string k = get_text(key);
      return k.empty() ? 0 : upper(static_cast<uint8_t>(k[0]));
    }
    const std::string text = entry_text(s, items[i].d);
    const size_t p = text.find_first_not_of(' ');
    return p == std::string::npos ? 0 : upper(static_cast<uint8_t>(text[p]));
  };
  auto draw = [&](int i, bool bar) {
    auto [r, c] = entry_pos(s, items[i].d, 1);
    write_text(entry_text(s, items[i].d), r, c, -1, bar ? items[i].d[kEntSelAttr] : items[i].d[kEntAttr]);
  };

  // An item with a help topic of its own shows that one while the bar is on it.
  const std::string field_topic = state().help.field_topic;
  auto item_topic = [&](int i) {
    const std::string t = topic_of(s, operand_at(items[i].d + kEntHelp));
    state().help.field_topic = t.empty() ? field_topic : t;
  };

  int cur = 0;
  if (var != kOmitted) {
    InScreen in_screen(s);
    const std::string value = trim_blanks(get_text(var));
    for (int i = 0; i < count; ++i)
      if (trim_blanks(entry_text(s, items[i].d)) == value) {
        cur = i;
        break;
      }
  }
  for (int guard = 0; blank(cur) && guard < count; ++guard) cur = (cur + 1) % count;
  for (int i = 0; i < count; ++i) draw(i, false);

  auto choose = [&](int i) {
    if (!in.alert_flag) {
      if (var != kOmitted) {
        InScreen in_screen(s);
        put(var, entry_text(s, items[i].d));
      }
      in.selected = i + 1;
    }
    return Move::kForward;
  };

  for (;;) {
    auto [r, c] = entry_pos(s, items[cur].d, 1);
    Display& disp = state().display;
    disp.row = r, disp.col = c, disp.rows = 1, disp.cols = entry_width(s, items[cur].d);
    item_topic(cur);
    if (!s.complete_remaining) draw(cur, true);
    const uint16_t k = field_key(s);
    draw(cur, false);
    int next = cur;
    // Steps through table order, passing over blank items; -1 / count: ran off an end.
    auto step = [&](int from, int dir) {
      int i = from;
      do i += dir;
      while (i >= 0 && i < count && blank(i));
      return i;
    };
    switch (k) {
      case keys::kEnter:
      case keys::kCtrlEnter:  // when it is no alert key: the whole "form" is this one choice
        return choose(cur);
      case keys::kEsc:
        return Move::kBackward;
      case keys::kTab:
        next = step(cur, 1);
        if (next >= count) {
          if (!wrap) return Move::kForward;
          next = step(-1, 1);
        }
        break;
      case keys::kShiftTab:
        next = step(cur, -1);
        if (next < 0) {
          if (!wrap) return Move::kBackward;
          next = step(count, -1);
        }
        break;
      case keys::kHome:
        next = step(-1, 1);
        break;
      case keys::kEnd:
        next = step(count, -1);
        break;
      case keys::kUp:
        if (items[cur].up < 0) return Move::kBackward;
        next = items[cur].up;
        break;
      case keys::kDown:
        if (items[cur].down < 0) return wrap ? choose(cur) : Move::kForward;
        next = items[cur].down;
        break;
      case keys::kLeft:
        next = items[cur].left;
        break;
      case keys::kRight:
        next = items[cur].right;
        break;
      default:
        if (k >= 32 && k <= 255) {
          const uint8_t want = upper(k);
          int found = -1;
          for (int j = 1; j <= count && found < 0; ++j) {
            const int i = (cur + j) % count;
            if (!blank(i) && choice_key(i) == want) found = i;
          }
          if (found < 0) {
            beep();
          } else {
            next = found;
            if (at_once) return choose(next);
          }
        } else {
          beep();
        }
        break;
    }
    if (next >= 0 && next < count && !blank(next)) cur = next;
  }
}

}  // namespace tagset::screen
