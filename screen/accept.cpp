// accept_field: the loop over the open screen's fields, moving forward and back
// until one field is completed forward, and field selection.
#include "platform/bytes.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "format/picture.h"
#include "screen/display.h"
#include "screen/editors.h"
#include "screen/entries.h"
#include "screen/fields.h"
#include "screen/help.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_format.h"

namespace tagset::screen {

namespace {

ScreenContext& open_screen_or_fail() {
  ScreenContext* s = current_screen();
  if (s == nullptr) fatal_error("", kErrNoOpenScreen);
  return *s;
}

// The field number a reference names, relative to field `current`.
int resolve_reference(const ScreenContext& s, int32_t ref, int current) {
  const uint16_t u = static_cast<uint16_t>(ref);
  int n = u >= 0x8000 ? current + (static_cast<int16_t>(u) + 0x4000) : (u == 0 ? current : u);
  const int count = static_cast<int>(s.fields.size());
  if (n < 1) n = 1;
  if (n > count) n = count;
  return n;
}

// The number of the field whose descriptor `d` is, or 0 when it is none of the screen's fields.
int number_of(const ScreenContext& s, const uint8_t* d) {
  for (const Field& g : s.fields)
    if (g.d == d) return g.number;
  return 0;
}

// The field a go-back operand names (a field's descriptor, or a field reference), or 0.
int go_back_target(const ScreenContext& s, const Field& f) {
  const Operand back = operand_at(f.d + kFldBack);
  if (back == kOmitted) return 0;
  if (int n = number_of(s, inner_desc(s.area, back))) return n;
  InScreen in(s);
  return resolve_reference(s, get_long(back), f.number);
}

// A point field whose every row is blank takes no input and is passed over going back.
bool point_has_rows(const ScreenContext& s, const Field& f) {
  if (f.d[0] != kPointField) return true;
  for (int i = 1; i <= instance_count(f.group); ++i) {
    auto [r, c] = entry_pos(s, f.d, i);
    if (!area_blank(r, c, f.d[kPtHeight], f.d[kPtWidth])) return true;
  }
  return false;
}

void enter_field(ScreenContext& s, Field& f, FieldEdit& e) {
  s.editing = f.number;
  e.instance = current_instance(s, f.group);
  std::tie(e.row, e.col) = entry_pos(s, f.d, e.instance);
  e.width = entry_width(s, f.d);
  Display& d = state().display;
  d.row = e.row;
  d.col = e.col;
  d.rows = 1;
  d.cols = e.width;
  std::string topic = topic_of(s, operand_at(f.d + kEntHelp));
  if (topic.empty()) topic = s.topic;
  if (topic.empty()) topic = state().help.set_topic;
  state().help.field_topic = topic;
}

Move run_field(FieldEdit& e) {
  switch (e.f.d[0]) {
    case kEntryField: {
      const Operand pic = operand_at(e.f.d + kFldPicture);
      if (pic == kOmitted) return Move::kForward;  // placeholder
      return picture_kind(inner_desc(e.s.area, pic)) == kStringPicture ? edit_text(e) : edit_picture(e);
    }
    case kMenuField:
      return run_menu(e);
    case kPauseField:
      return run_pause(e);
    default:
      return run_point(e);
  }
}

}  // namespace

uint16_t field_key(const ScreenContext& s) {
  if (s.complete_remaining) {
    state().input.alert_flag = false;
    return keys::kEnter;
  }
  return read_key();
}

int accept_field() {
  ScreenContext& s = open_screen_or_fail();
  const int count = static_cast<int>(s.fields.size());
  if (count == 0) return 0;
  int n = s.chosen ? s.chosen : s.completed + 1;
  if (n < 1 || n > count) n = 1;
  s.chosen = 0;
  s.started = n;
  for (;;) {
    Field& f = s.fields[n - 1];
    FieldEdit e{s, f};
    enter_field(s, f, e);
    const Move m = run_field(e);
    if (m == Move::kForward) {
      s.completed = n;
      // The last field of a repeated row continues at the group's first field, one row on.
      const bool row_end = f.group && f.d[0] == kEntryField && n == get_i16(f.group + kGrpLast);
      if (row_end && e.instance < instance_count(f.group)) {
        set_instance(s, f.group, e.instance + 1);
        s.chosen = get_i16(f.group + kGrpFirst);
      }
      if (n == count) s.complete_remaining = false;
      return n;
    }
    // Backward.
    if (f.group && f.d[0] == kEntryField && n == get_i16(f.group + kGrpFirst) && e.instance > 1) {
      set_instance(s, f.group, e.instance - 1);
      n = get_i16(f.group + kGrpLast);
      continue;
    }
    if (int back = go_back_target(s, f)) {
      n = back;
      continue;
    }
    int k = n - 1;
    while (k >= 1 && !point_has_rows(s, s.fields[k - 1])) --k;
    if (k < 1) {
      beep();
      k = 1;
    }
    n = k;
  }
}

int current_field() {
  ScreenContext* s = current_screen();
  return s ? s->completed : 0;
}

int selected_entry() { return state().input.selected; }

int field_number(Operand field) {
  const ScreenContext* s = current_screen();
  return s ? number_of(*s, inner_desc(s->area, field)) : 0;
}

void select_field_ref(int32_t reference) {
  ScreenContext& s = open_screen_or_fail();
  if (static_cast<uint16_t>(reference) == 0xFFFF) {
    s.complete_remaining = true;
    state().input.last_key = 0;
    return;
  }
  // A chosen field ends complete-remaining mode, so that a field a procedure refuses
  // is edited again instead of completing again without a key.
  s.complete_remaining = false;
  const int current = s.completed ? s.completed : (s.editing ? s.editing : 1);
  s.chosen = resolve_reference(s, reference, current);
}

void select_field(Operand field) { select_field_ref(field == kOmitted ? -1 : get_long(field)); }

bool insert_mode() { return state().input.insert; }
void set_insert(bool on) { state().input.insert = on; }

}  // namespace tagset::screen
