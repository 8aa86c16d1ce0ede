#include "screen/screen_builder.h"

#include <cstdio>
#include <cstdlib>

#include "core/descriptor_format.h"
#include "platform/bytes.h"

namespace tagset::screen {

std::vector<uint8_t> encode_runs(std::string_view text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size();) {
    size_t j = i;
    while (j < text.size() && text[j] == text[i] && j - i < 255) ++j;
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (j - i >= 4 || c == 0xFF) {
      out.insert(out.end(), {0xFF, c, static_cast<uint8_t>(j - i)});
    } else {
      out.insert(out.end(), text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(j));
    }
    i = j;
  }
  return out;
}

ScreenBuilder::ScreenBuilder(AreaBuilder& b) : b_(b) {
  std::vector<uint8_t> h(kHeaderSize, 0);
  h[0] = kScreenHeader;
  put_u16(&h[kHdrFlags], kScrStandard);
  h[kHdrColour] = 0x07;
  put_u16(&h[kHdrRow], kOmitted);
  put_u16(&h[kHdrCol], kOmitted);
  put_u16(&h[kHdrHelp], kOmitted);
  h[kHdrBorder] = 0xFF;
  header_ = append(h);
  id_ = b_.id(header_);
}

uint32_t ScreenBuilder::append(std::vector<uint8_t> bytes) {
  const uint32_t at = static_cast<uint32_t>(b_.area().desc.size());
  // The entries must follow the header without a gap: a descriptor declared by
  // someone else in between (a picture made inside an entry's arguments) would be
  // read as an entry.
  if (end_ != 0 && at != end_) {
    std::fputs("ScreenBuilder: a descriptor was declared between a screen's entries; declare it first\n", stderr);
    std::abort();
  }
  b_.descriptor(bytes);
  end_ = static_cast<uint32_t>(b_.area().desc.size());
  return at;
}

void ScreenBuilder::later(uint32_t at, Later kind, int number, std::string text) {
  patches_.push_back({at, kind, number, std::move(text)});
}

ScreenBuilder& ScreenBuilder::full() {
  at_offset(header_)[kHdrHeight] = 0;
  at_offset(header_)[kHdrWidth] = 0;
  return *this;
}

ScreenBuilder& ScreenBuilder::window(int rows, int cols) {
  at_offset(header_)[kHdrHeight] = static_cast<uint8_t>(rows);
  at_offset(header_)[kHdrWidth] = static_cast<uint8_t>(cols);
  return *this;
}

ScreenBuilder& ScreenBuilder::at(int row, int col) {
  if (row > 0) later(header_ + kHdrRow, Later::kShort, row);
  if (col > 0) later(header_ + kHdrCol, Later::kShort, col);
  return *this;
}

ScreenBuilder& ScreenBuilder::at(Operand row, Operand col) {
  put_u16(&at_offset(header_)[kHdrRow], row);
  put_u16(&at_offset(header_)[kHdrCol], col);
  return *this;
}

ScreenBuilder& ScreenBuilder::colour(uint8_t attr) {
  at_offset(header_)[kHdrColour] = attr;
  return *this;
}

ScreenBuilder& ScreenBuilder::help(std::string_view topic) {
  later(header_ + kHdrHelp, Later::kString, 0, std::string(topic));
  return *this;
}

std::vector<uint8_t> ScreenBuilder::prefix(uint8_t kind, int row, int col, uint16_t flags, uint8_t colour,
                                           size_t size) {
  std::vector<uint8_t> e(size, 0);
  e[0] = kind;
  put_u16(&e[kEntFlags], flags);
  e[kEntColour] = colour;
  e[kEntRow] = static_cast<uint8_t>(row);
  e[kEntCol] = static_cast<uint8_t>(col);
  put_u16(&e[kEntGroup], group_ ? b_.id(group_) : kOmitted);
  return e;
}

uint32_t ScreenBuilder::text_offset(const std::vector<uint8_t>& stored) { return b_.data(stored); }

Operand ScreenBuilder::stored_text(int row, int col, std::vector<uint8_t> bytes, bool rle, Style s) {
  std::vector<uint8_t> e =
      prefix(kTextEntry, row, col, static_cast<uint16_t>(s.flags | kFlagText | (rle ? kFlagRle : 0)), s.colour, 13);
  e[kTextLength] = static_cast<uint8_t>(bytes.size());
  put_off24(&e[kTextOffset], text_offset(bytes));
  ++entries_;
  menu_ = 0;
  return last_ = b_.id(append(e));
}

Operand ScreenBuilder::text(int row, int col, std::string_view text, Style s) {
  std::vector<uint8_t> coded = encode_runs(text);
  if (coded.size() < text.size()) return stored_text(row, col, coded, true, s);
  return stored_text(row, col, std::vector<uint8_t>(text.begin(), text.end()), false, s);
}

Operand ScreenBuilder::blank(int row, int col, int length, Style s) {
  const uint16_t flags = static_cast<uint16_t>(s.flags & ~(kFlagText | kFlagRle));
  std::vector<uint8_t> e = prefix(kTextEntry, row, col, flags, s.colour, 10);
  e[kTextLength] = static_cast<uint8_t>(length);
  ++entries_;
  menu_ = 0;
  return last_ = b_.id(append(e));
}

Operand ScreenBuilder::display(int row, int col, Operand picture, Style s) {
  std::vector<uint8_t> e = prefix(kDisplayField, row, col, s.flags, s.colour, 11);
  put_u16(&e[kDispPicture], picture);
  ++entries_;
  menu_ = 0;
  return last_ = b_.id(append(e));
}

Operand ScreenBuilder::colour_area(int row, int col, int rows, int cols, uint8_t attr, uint16_t flags) {
  std::vector<uint8_t> e = prefix(kColourArea, row, col, flags, attr, 11);
  e[kAreaHeight] = static_cast<uint8_t>(rows);
  e[kAreaWidth] = static_cast<uint8_t>(cols);
  ++entries_;
  menu_ = 0;
  return last_ = b_.id(append(e));
}

void ScreenBuilder::box(int row, int col, int rows, int cols, bool double_line, Style s) {
  const char h = static_cast<char>(double_line ? 0xCD : 0xC4), v = static_cast<char>(double_line ? 0xBA : 0xB3);
  const char tl = static_cast<char>(double_line ? 0xC9 : 0xDA), tr = static_cast<char>(double_line ? 0xBB : 0xBF);
  const char bl = static_cast<char>(double_line ? 0xC8 : 0xC0), br = static_cast<char>(double_line ? 0xBC : 0xD9);
  const std::string inner(static_cast<size_t>(cols > 2 ? cols - 2 : 0), h);
  text(row, col, tl + inner + tr, s);
  for (int r = row + 1; r < row + rows - 1; ++r) {
    text(r, col, std::string(1, v), s);
    text(r, col + cols - 1, std::string(1, v), s);
  }
  text(row + rows - 1, col, bl + inner + br, s);
}

Operand ScreenBuilder::repeat(int rows_down, int cols_across, int row_step, int col_step, Operand index) {
  std::vector<uint8_t> e(19, 0);
  e[0] = kRepeatGroup;
  e[kGrpRows] = static_cast<uint8_t>(rows_down);
  e[kGrpCols] = static_cast<uint8_t>(cols_across);
  e[kGrpRowStep] = static_cast<uint8_t>(row_step);
  e[kGrpColStep] = static_cast<uint8_t>(col_step);
  put_u16(&e[kGrpIndex], index);
  put_u16(&e[kGrpFirst], 0);
  put_u16(&e[kGrpLast], 0);
  put_u16(&e[kGrpMode], 1);
  ++entries_;
  menu_ = 0;
  group_ = append(e);
  group_first_ = fields_ + 1;
  return last_ = b_.id(group_);
}

void ScreenBuilder::end_repeat() {
  if (!group_) return;
  put_u16(at_offset(group_) + kGrpFirst, static_cast<uint16_t>(fields_ >= group_first_ ? group_first_ : 0));
  put_u16(at_offset(group_) + kGrpLast, static_cast<uint16_t>(fields_ >= group_first_ ? fields_ : 0));
  group_ = 0;
}

Operand ScreenBuilder::input_field(uint8_t kind, size_t size, int row, int col, Operand variable, Operand picture,
                                   const FieldOpts& o) {
  const uint16_t base = o.designed ? 0 : static_cast<uint16_t>(kFlagUnder | kFlagSelReverse);
  std::vector<uint8_t> e = prefix(kind, row, col, static_cast<uint16_t>(base | o.flags), o.colour, size);
  e[kEntSelColour] = o.selected;
  put_u16(&e[kEntHelp], kOmitted);
  put_u16(&e[kFldPicture], picture);
  put_u16(&e[kFldBack], o.back);
  put_u16(&e[kFldVar], variable);
  const uint32_t at = append(e);
  if (!o.help.empty()) later(at + kEntHelp, Later::kString, 0, o.help);
  if (o.back == kOmitted && o.back_ref != 0) later(at + kFldBack, Later::kShort, o.back_ref);
  ++entries_;
  ++fields_;
  menu_ = 0;
  return last_ = b_.id(at);
}

Operand ScreenBuilder::placeholder(FieldOpts o) { return placeholder(1, 1, o); }

Operand ScreenBuilder::placeholder(int row, int col, FieldOpts o) {
  return input_field(kEntryField, 19, row, col, kOmitted, kOmitted, o);
}

Operand ScreenBuilder::entry(int row, int col, Operand variable, Operand picture, FieldOpts o) {
  return input_field(kEntryField, 19, row, col, variable, picture, o);
}

Operand ScreenBuilder::pause(int row, int col, Operand text_variable, FieldOpts o) {
  return input_field(kPauseField, 19, row, col, text_variable, kOmitted, o);
}

Operand ScreenBuilder::point(int row, int col, int bar_rows, int bar_cols, Operand variable, FieldOpts o) {
  Operand id = input_field(kPointField, 21, row, col, variable, kOmitted, o);
  uint8_t* e = b_.desc_at(id);
  e[kPtHeight] = static_cast<uint8_t>(bar_rows);
  e[kPtWidth] = static_cast<uint8_t>(bar_cols);
  return id;
}

ScreenBuilder& ScreenBuilder::menu(Operand variable, FieldOpts o) {
  const Operand id = input_field(kMenuField, 21, 1, 1, variable, kOmitted, o);
  menu_ = b_.offset(id);
  return *this;
}

ScreenBuilder& ScreenBuilder::item(int row, int col, std::string_view text, FieldOpts o) {
  const uint32_t menu = menu_;
  const uint16_t base = o.designed ? 0 : static_cast<uint16_t>(kFlagUnder | kFlagSelReverse);
  std::vector<uint8_t> e = prefix(kMenuItem, row, col, static_cast<uint16_t>(base | o.flags | kFlagText), o.colour, 23);
  e[kEntSelColour] = o.selected;
  put_u16(&e[kEntHelp], kOmitted);
  put_u16(&e[13], kOmitted);
  put_u16(&e[15], kOmitted);
  put_u16(&e[kItemKey], kOmitted);
  e[kItemLength] = static_cast<uint8_t>(text.size());
  put_off24(&e[kItemText], b_.data_text(text));
  const uint32_t at = append(e);
  if (!o.help.empty()) later(at + kEntHelp, Later::kString, 0, o.help);
  if (o.key) later(at + kItemKey, Later::kString, 0, std::string(1, o.key));
  ++entries_;
  last_ = b_.id(at);
  if (menu) {
    uint8_t* m = at_offset(menu);
    put_u16(m + kFldItems, static_cast<uint16_t>(get_u16(m + kFldItems) + 1));
  }
  menu_ = menu;
  return *this;
}

Operand ScreenBuilder::end() {
  end_repeat();
  put_u16(at_offset(header_) + kHdrCount, static_cast<uint16_t>(entries_));
  for (const Patch& p : patches_) {
    const Operand c =
        p.kind == Later::kShort ? b_.short_const(static_cast<int16_t>(p.number)) : b_.string_const(p.text);
    put_u16(at_offset(p.at), c);
  }
  patches_.clear();
  end_ = 0;
  return id_;
}

}  // namespace tagset::screen
