// display_fields and update_fields: between the fields' variables and what the
// fields show.
#include "platform/bytes.h"
#include "core/runtime.h"
#include "format/picture.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/fields.h"
#include "screen/screen_format.h"

namespace tagset::screen {

bool is_numeric(const Ref& v) { return !v.is_string_class(); }

bool area_blank(int row, int col, int rows, int cols) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint8_t ch = cell_at(row + r, col + c).ch;
      if (ch != ' ' && ch != 0) return false;
    }
  return true;
}

namespace {

// The text a value shows through a picture: strings unchanged (cut or padded),
// numbers formatted.
std::string value_through(const Ref& v, const uint8_t* pic) {
  if (v.is_string_class() || picture_kind(pic) == kStringPicture) return padded(as_text(v), picture_width(pic));
  return format_value(as_text(v), pic);
}

void show_menu_choice(const ScreenContext& s, const Field& f) {
  InScreen in(s);
  const std::string value = trim_blanks(get_text(operand_at(f.d + kFldVar)));
  for (const MenuItem& it : f.items) {
    const std::string text = entry_text(s, it.d);
    auto [r, c] = entry_pos(s, it.d, 1);
    write_text(text, r, c, -1, trim_blanks(text) == value ? it.d[kEntSelAttr] : it.d[kEntAttr]);
  }
}

template <class Fn>
void for_fields(Operand first, Operand last, Fn fn) {
  ScreenContext* s = current_screen();
  if (s == nullptr) return;
  const int lo = first == kOmitted ? 1 : get_long(first);
  const int hi = last == kOmitted ? 30000 : get_long(last);
  for (Field& f : s->fields)
    if (f.number >= lo && f.number <= hi && operand_at(f.d + kFldVar) != kOmitted) fn(*s, f);
}

}  // namespace

void show_field_value(const ScreenContext& s, const uint8_t* e, int instance) {
  const Operand pic = operand_at(e + kFldPicture);
  if (pic == kOmitted) return;
  InScreen in(s);
  const std::string text = value_through(rt().resolve(operand_at(e + kFldVar), Access::kRead), inner_desc(s.area, pic));
  auto [r, c] = entry_pos(s, e, instance);
  write_text(text, r, c, -1, e[kEntAttr]);
}

void display_fields(Operand first, Operand last) {
  for_fields(first, last, [](ScreenContext& s, Field& f) {
    if (f.d[0] == kEntryField) show_field_value(s, f.d, current_instance(s, f.group));
    if (f.d[0] == kMenuField) show_menu_choice(s, f);
  });
}

void update_fields(Operand first, Operand last) {
  for_fields(first, last, [](ScreenContext& s, Field& f) {
    if (f.d[0] != kEntryField) return;
    const Operand pic_id = operand_at(f.d + kFldPicture);
    if (pic_id == kOmitted) return;
    const uint8_t* pic = inner_desc(s.area, pic_id);
    auto [r, c] = entry_pos(s, f.d, current_instance(s, f.group));
    std::string shown;
    for (int i = 0; i < picture_width(pic); ++i) shown.push_back(static_cast<char>(cell_at(r, c + i).ch));
    InScreen in(s);
    const Ref var = rt().resolve(operand_at(f.d + kFldVar), Access::kWrite);
    store_text(var, picture_kind(pic) == kStringPicture ? shown : unformat_value(shown, pic));
  });
}

}  // namespace tagset::screen
