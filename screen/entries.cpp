#include "screen/entries.h"

#include <cctype>

#include "core/errors.h"
#include "core/runtime.h"
#include "format/picture.h"
#include "screen/screen_format.h"

namespace tagset::screen {

uint8_t* inner_desc(Area* area, Operand id) {
  if (id < kGlobalBase && area != nullptr) {
    if (id >= area->desc.size()) fatal_error("", kErrMissingOperand);
    return area->desc.data() + id;
  }
  return const_cast<uint8_t*>(rt().descriptor(id));
}

std::string decode_text(const uint8_t* stored, int n, bool rle) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (rle && stored[i] == 0xFF && i + 2 < n) {
      out.append(stored[i + 2], static_cast<char>(stored[i + 1]));
      i += 2;
    } else {
      out.push_back(static_cast<char>(stored[i]));
    }
  }
  return out;
}

namespace {
std::string stored_text(const ScreenContext& s, const uint8_t* e, int length_at, int offset_at) {
  const uint16_t f = entry_flags(e);
  const int n = e[length_at];
  if (!(f & kFlagText)) return std::string(n, ' ');
  const uint32_t off = (static_cast<uint32_t>(e[offset_at]) << 16) | e[offset_at + 1] | (e[offset_at + 2] << 8);
  if (off + n > s.area->data.size()) fatal_error("", kErrMissingOperand);
  return decode_text(s.area->data.data() + off, n, (f & kFlagRle) != 0);
}
}  // namespace

std::string entry_text(const ScreenContext& s, const uint8_t* e) {
  switch (e[0]) {
    case kTextEntry:
      return stored_text(s, e, kTextLength, kTextOffset);
    case kMenuItem:
      return stored_text(s, e, kItemLength, kItemText);
    default:
      return std::string(static_cast<size_t>(entry_width(s, e)), ' ');
  }
}

int entry_width(const ScreenContext& s, const uint8_t* e) {
  switch (e[0]) {
    case kTextEntry:
    case kMenuItem:
      return static_cast<int>(entry_text(s, e).size());
    case kDisplayField:
      return picture_width(inner_desc(s.area, operand_at(e + kDispPicture)));
    case kColourArea:
      return e[kAreaWidth];
    case kPointField:
      return e[kPtWidth];
    case kEntryField: {
      const Operand pic = operand_at(e + kFldPicture);
      return pic == kOmitted ? 0 : picture_width(inner_desc(s.area, pic));
    }
    case kPauseField: {
      InScreen in(s);
      return rt().resolve(operand_at(e + kFldVar), Access::kRead).size;
    }
    default:
      return 0;
  }
}

uint8_t* group_of(const ScreenContext& s, const uint8_t* e) {
  if (e[0] == kRepeatGroup) return nullptr;
  const Operand g = operand_at(e + kEntGroup);
  if (g == kOmitted) return nullptr;
  uint8_t* d = inner_desc(s.area, g);
  return d[0] == kRepeatGroup ? d : nullptr;
}

int instance_count(const uint8_t* group) { return group ? group[kGrpRows] * group[kGrpCols] : 1; }

int current_instance(const ScreenContext& s, const uint8_t* group) {
  if (!group) return 1;
  const Operand index = operand_at(group + kGrpIndex);
  if (index == kOmitted) return 1;
  InScreen in(s);
  const int32_t v = get_long(index);
  return v < 1 || v > instance_count(group) ? 1 : v;
}

void set_instance(const ScreenContext& s, const uint8_t* group, int n) {
  if (!group) return;
  const Operand index = operand_at(group + kGrpIndex);
  if (index == kOmitted) return;
  InScreen in(s);
  put(index, static_cast<int32_t>(n));
}

std::pair<int, int> entry_pos(const ScreenContext& s, const uint8_t* e, int instance) {
  int row = s.row + e[kEntRow] - 1, col = s.col + e[kEntCol] - 1;
  if (const uint8_t* g = group_of(s, e)) {
    const int rows = g[kGrpRows] ? g[kGrpRows] : 1;
    const int k = instance - 1;
    row += g[kGrpRowStep] * (k % rows);
    col += g[kGrpColStep] * (k / rows);
  }
  return {row, col};
}

InScreen::InScreen(const ScreenContext& s) { rt().push_context(s.area); }
InScreen::~InScreen() { rt().pop_context(); }

std::string topic_name(std::string_view text) {
  std::string t(text.substr(0, 8));
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  t.resize(8, ' ');
  return t;
}

std::string topic_of(const ScreenContext& s, Operand id) {
  if (id == kOmitted) return "";
  InScreen in(s);
  const std::string t = topic_name(get_text(id));
  return t == std::string(8, ' ') ? "" : t;
}

}  // namespace tagset::screen
