#include "screen/bottom_note.h"

#include <string>
#include <vector>

#include "core/runtime.h"
#include "screen/display.h"
#include "screen/windows.h"

namespace tagset::screen {

namespace {

constexpr uint8_t kNoteColour = 0x70;  // black on light grey: news, not an error
constexpr int kRow = 25, kWidth = 80;

struct Note {
  std::string pending;     // to be shown at the next key wait
  NoteLasts lasts = NoteLasts::kFewSeconds;  // the pending note's
  bool showing = false;
  bool timed = false;      // the note on show goes at `until`, else with the key
  uint64_t until = 0;      // monotonic ms
  std::vector<Cell> under; // the row it covers
};

Note& note() { return rt().layer<Note>(); }

uint64_t now() {
  platform::Clock* clock = rt().platform().clock;
  return clock != nullptr ? clock->monotonic_ms() : 0;
}

}  // namespace

void note_on_bottom_row(std::string_view text, NoteLasts lasts) {
  Note& n = note();
  n.pending = std::string(text.substr(0, kWidth));
  n.lasts = lasts;
}

void show_note() {
  Note& n = note();
  if (n.pending.empty()) return;
  take_note_away();
  n.under = save_area(kRow, 1, 1, kWidth);
  fill_area(kRow, 1, 1, kWidth, ' ', kNoteColour);
  write_centred(n.pending, kRow, 1, kWidth, kNoteColour);
  n.pending.clear();
  n.showing = true;
  n.timed = n.lasts == NoteLasts::kFewSeconds;
  n.until = now() + kNoteMs;
}

int note_ms_left() {
  const Note& n = note();
  if (!n.showing || !n.timed) return -1;
  const uint64_t t = now();
  return t >= n.until ? 0 : static_cast<int>(n.until - t);
}

void take_note_away() {
  Note& n = note();
  if (!n.showing) return;
  restore_area(n.under, kRow, 1, 1, kWidth);
  n.showing = false;
}

}  // namespace tagset::screen
