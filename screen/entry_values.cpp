// Screen entries as values: a text entry, menu item or display field keeps its value
// on the display. Assigning shows the value there (display fields through their
// picture); reading gives the text shown.
#include <string>

#include "core/runtime.h"
#include "format/picture.h"
#include "screen/display.h"
#include "screen/entries.h"
#include "screen/install.h"
#include "screen/screen_format.h"
#include "screen/screens.h"

namespace tagset::screen {

namespace {

// The open screen whose entry table holds `e`, top first.
ScreenContext* screen_holding(const uint8_t* e) {
  auto& stack = state().stack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    for (const uint8_t* x : (*it)->entries)
      if (x == e) return it->get();
  return nullptr;
}

std::string read_entry(const Ref& entry) {
  ScreenContext* s = screen_holding(entry.desc);
  if (s == nullptr) return std::string(entry.size, ' ');
  auto [row, col] = entry_pos(*s, entry.desc, current_instance(*s, group_of(*s, entry.desc)));
  const int width = entry_width(*s, entry.desc);
  std::string out;
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(cell_at(row, col + i).ch));
  return out;
}

void write_entry(const Ref& entry, const Ref& source) {
  ScreenContext* s = screen_holding(entry.desc);
  if (s == nullptr) return;
  const uint8_t* e = entry.desc;
  std::string text;
  if (e[0] == kDisplayField) {
    const uint8_t* pic = inner_desc(s->area, operand_at(e + kDispPicture));
    if (source.type == Type::kPicture && source.picture)
      text = format_value(unformat_value(as_text(source), source.picture), pic);
    else if (source.is_string_class() || picture_kind(pic) == kStringPicture)
      text = as_text(source);
    else
      text = format_value(as_text(source), pic);
  } else {
    text = as_text(source);
  }
  show_entry_text(*s, e, current_instance(*s, group_of(*s, e)), text);
}

}  // namespace

void show_entry_text(const ScreenContext& s, const uint8_t* e, int instance, const std::string& text) {
  auto [row, col] = entry_pos(s, e, instance);
  write_text(text, row, col, entry_width(s, e), e[kEntAttr]);
}

void install_entry_access() { set_entry_access(EntryAccess{read_entry, write_entry}); }

}  // namespace tagset::screen
