#include <algorithm>

#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/entries.h"
#include "screen/screen_format.h"
#include "screen/screens.h"

namespace tagset::screen {

uint8_t resolve_colour(uint8_t designed, uint16_t flags) {
  uint8_t a = designed;
  if (flags & kFlagBlink) a |= 0x80;
  if (flags & kFlagBright) a |= 0x08;
  if (flags & kFlagReverse) a = reverse_attr(a);
  const Display& d = state().display;
  return d.forcing ? d.forced : a;
}

namespace {

// The window origin for a window of h x w: below the current row when it fits,
// else above it, else centred; right of the current field when it fits, else left, else centred.
std::pair<int, int> place_window(ScreenContext& s, int h, int w) {
  const Display& d = state().display;
  const Operand row_op = operand_at(s.header + kHdrRow), col_op = operand_at(s.header + kHdrCol);
  int r = d.row;
  if (row_op != kOmitted) {
    InScreen in(s);
    r = get_long(row_op) - 1;
  }
  int top;
  if (25 - r >= h)
    top = r + 1;
  else if (r - 1 < h)
    top = (25 - h) / 2 + 1;
  else
    top = r - h;
  int c = d.col, offset = d.cols;
  if (col_op != kOmitted) {
    InScreen in(s);
    c = get_long(col_op);
    offset = 0;
  }
  c = std::clamp(c, 1, 80);
  int left;
  if (81 - c - offset < w)
    left = c < w ? (80 - w) / 2 + 1 : c - w + 1;
  else
    left = c + offset;
  return {std::clamp(top, 1, 25), std::clamp(left, 1, 80)};
}

void draw_pass1(ScreenContext& s, std::vector<uint8_t>& work, bool overlay) {
  auto& entries = s.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = entries[i];
    const uint8_t kind = e[0];
    if (is_input_kind(kind)) {
      Field f;
      f.d = e;
      f.number = static_cast<int>(s.fields.size()) + 1;
      f.group = group_of(s, e);
      if (kind == kMenuField) {
        const int n = e[kFldItems] | (e[kFldItems + 1] << 8);
        for (int k = 1; k <= n && i + k < entries.size(); ++k) f.items.push_back(MenuItem{entries[i + k]});
      }
      s.fields.push_back(std::move(f));
    } else if (kind == kColourArea) {
      const uint16_t fl = entry_flags(e);
      const uint8_t attr = resolve_colour(e[kEntColour], fl);
      const uint8_t* g = group_of(s, e);
      for (int inst = 1; inst <= instance_count(g); ++inst) {
        auto [row, col] = entry_pos(s, e, inst);
        for (int y = 0; y < e[kAreaHeight]; ++y)
          for (int x = 0; x < e[kAreaWidth]; ++x) {
            const int rr = row + y, cc = col + x;
            if (rr < 1 || rr > 25 || cc < 1 || cc > 80) continue;
            uint8_t& w = work[(rr - 1) * 80 + cc - 1];
            if (!(fl & kFlagUnder)) w = attr;
            const uint8_t ch = overlay ? cell_at(rr, cc).ch : ' ';
            put_cell(rr, cc, ch, w);
          }
      }
    }
  }
  for (Field& f : s.fields)
    if (!f.items.empty()) link_menu_items(s, f);
}

void draw_pass2(ScreenContext& s, const std::vector<uint8_t>& work) {
  const Display& d = state().display;
  for (uint8_t* e : s.entries) {
    const uint8_t kind = e[0];
    if (kind == kRepeatGroup) continue;
    const uint16_t fl = entry_flags(e);
    uint8_t base = e[kEntColour];
    if (fl & kFlagUnder) {
      auto [row, col] = entry_pos(s, e, 1);
      if (row >= 1 && row <= 25 && col >= 1 && col <= 80) base = work[(row - 1) * 80 + col - 1];
    }
    const uint8_t attr = resolve_colour(base, fl & ~kFlagUnder);
    e[kEntAttr] = attr;
    if (kind == kMenuItem || is_input_kind(kind)) {
      uint8_t sel = (fl & kFlagSelReverse) ? reverse_attr(attr) : e[kEntSelColour];
      if (d.forcing) sel = reverse_attr(d.forced);
      if ((fl & kFlagSelReverse) && sel == attr) sel = reverse_attr(attr);
      e[kEntSelAttr] = sel;
    }
  }
}

void draw_pass3(ScreenContext& s) {
  for (uint8_t* e : s.entries) {
    const uint8_t kind = e[0];
    if (kind != kMenuItem && kind != kTextEntry && kind != kDisplayField) continue;
    const std::string text = entry_text(s, e);
    const uint8_t* g = group_of(s, e);
    for (int inst = 1; inst <= instance_count(g); ++inst) {
      auto [row, col] = entry_pos(s, e, inst);
      write_text(text, row, col, -1, e[kEntAttr]);
    }
  }
}

}  // namespace

void resize_window(Operand id, int rows, int cols) {
  uint8_t* h = const_cast<uint8_t*>(rt().descriptor(id, nullptr));
  if (h[0] != kScreenHeader || h[kHdrHeight] == 0) fatal_error("", kErrReadOperand);
  h[kHdrHeight] = static_cast<uint8_t>(std::clamp(rows, 1, 25));
  h[kHdrWidth] = static_cast<uint8_t>(std::clamp(cols, 1, 80));
}

void open_screen(Operand id) {
  Area* area = nullptr;
  uint8_t* h = const_cast<uint8_t*>(rt().descriptor(id, &area));
  if (h[0] != kScreenHeader) fatal_error("", kErrReadOperand);
  const uint16_t hf = entry_flags(h);
  ScreenState& st = state();
  Display& d = st.display;
  std::vector<Cell> whole;
  if (hf & (kScrOverlay | kScrSaveAll)) whole = save_area(1, 1, 25, 80);

  auto ctx = std::make_unique<ScreenContext>();
  ScreenContext& s = *ctx;
  s.area = area;
  s.header = h;
  s.window = h[kHdrHeight] != 0;
  if (!s.window) close_all_screens();
  s.topic = topic_of(s, operand_at(h + kHdrHelp));
  const int count = h[kHdrCount] | (h[kHdrCount + 1] << 8);
  size_t at = static_cast<size_t>(h - area->desc.data()) + kHeaderSize;
  for (int i = 0; i < count && at < area->desc.size(); ++i) {
    uint8_t* e = area->desc.data() + at;
    s.entries.push_back(e);
    const size_t n = descriptor_size(e);
    if (n == 0) fatal_error("", kErrReadOperand);
    at += n;
  }

  if (s.window) {
    s.height = std::min<int>(h[kHdrHeight], 25);
    s.width = h[kHdrWidth] ? std::min<int>(h[kHdrWidth], 80) : 80;
    std::tie(s.row, s.col) = place_window(s, s.height, s.width);
  }

  // The screen colour.
  uint8_t colour = (hf & kScrCurrentColour) ? d.colour : h[kHdrColour];
  colour = resolve_colour(colour, hf & (kScrBlink | kScrBright | kScrReverse));
  s.colour = colour;
  d.colour = colour;
  s.border_before = display().border;
  if (h[kHdrBorder] != 0xFF && !d.forcing) {
    display().border = remap_attr(h[kHdrBorder], d.remap) & 0x0F;
    s.border_set = true;
  }

  const bool overlay = (hf & kScrOverlay) != 0;
  if (s.window) s.saved = save_area(s.row, s.col, s.height, s.width);
  if (!overlay) fill_area(s.row, s.col, s.height, s.width, ' ', colour);

  std::vector<uint8_t> work(25 * 80, colour);
  if (overlay && (hf & kScrCurrentColour))
    for (int r = 0; r < s.height; ++r)
      for (int c = 0; c < s.width; ++c) {
        const int rr = s.row + r, cc = s.col + c;
        if (rr <= 25 && cc <= 80) work[(rr - 1) * 80 + cc - 1] = whole[(rr - 1) * 80 + cc - 1].attr;
      }

  st.stack.push_back(std::move(ctx));
  draw_pass1(s, work, overlay);
  draw_pass2(s, work);
  draw_pass3(s);
  s.editing = s.fields.empty() ? 0 : 1;
  s.chosen = 0;
  s.completed = 0;
  st.input.last_key = 0;
  st.help.field_topic = s.topic;
}

void close_screen() {
  ScreenState& st = state();
  if (st.stack.empty()) return;
  std::unique_ptr<ScreenContext> top = std::move(st.stack.back());
  st.stack.pop_back();
  if (top->window) restore_area(top->saved, top->row, top->col, top->height, top->width);
  if (top->border_set) display().border = top->border_before;
  if (ScreenContext* below = current_screen()) {
    st.display.colour = below->colour;
    st.help.field_topic = below->topic;
  } else {
    st.help.field_topic.clear();
    fill_area(1, 1, 25, 80, ' ', st.display.colour);
  }
}

void close_screens_of(const Area* area) {
  while (current_screen() && current_screen()->area == area) close_screen();
}

void close_all_screens() {
  while (current_screen()) close_screen();
}

}  // namespace tagset::screen
