// Reading screen entries: operands inside descriptors, texts (run-length coded or
// plain), repeat-group instances and the screen positions and widths of entries.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "core/area.h"
#include "core/descriptor_format.h"
#include "core/operand.h"
#include "format/blanks.h"  // menu items match their variable without blanks
#include "screen/screen_state.h"

namespace tagset::screen {

inline uint16_t entry_flags(const uint8_t* e) { return static_cast<uint16_t>(e[1] | (e[2] << 8)); }
inline Operand operand_at(const uint8_t* p) { return static_cast<Operand>(p[0] | (p[1] << 8)); }
inline bool is_input_kind(uint8_t kind) { return kind >= kEntryField && kind <= kPointField; }

// The descriptor an operand inside a screen of `area` names (local ids: `area`).
uint8_t* inner_desc(Area* area, Operand id);

// Decodes `n` stored bytes: with `rle`, FFh c n stands for n copies of c.
std::string decode_text(const uint8_t* stored, int n, bool rle);
// The text an entry draws: its decoded text, or blanks of its width when it has none.
std::string entry_text(const ScreenContext& s, const uint8_t* e);
// Width in cells of an entry (text length, picture width, bar width, ...).
int entry_width(const ScreenContext& s, const uint8_t* e);

// Repeat groups: the entry's group (nullptr none), instance count and the current
// instance (the index variable's value, 1 when it has none or it is out of range).
uint8_t* group_of(const ScreenContext& s, const uint8_t* e);
int instance_count(const uint8_t* group);
int current_instance(const ScreenContext& s, const uint8_t* group);
void set_instance(const ScreenContext& s, const uint8_t* group, int n);
// Screen row and column of instance `i` (from 1) of an entry.
std::pair<int, int> entry_pos(const ScreenContext& s, const uint8_t* e, int instance = 1);

// Makes a screen's areas current for the lifetime of the guard.
class InScreen {
 public:
  explicit InScreen(const ScreenContext& s);
  ~InScreen();
  InScreen(const InScreen&) = delete;
  InScreen& operator=(const InScreen&) = delete;
};

// Upper-cased, blank-padded to 8: the form in which help topics are used.
std::string topic_name(std::string_view text);
// The help topic an operand names ("" for none).
std::string topic_of(const ScreenContext& s, Operand id);

}  // namespace tagset::screen
