// A note on the bottom row that tells the user something is done that they would not
// see otherwise, as "42 LABELS PRINTED TO out.pdf": it shows from the next key wait on
// for a few seconds, or until a key is pressed, and then the row is put back as it was.
// A warning the user must not miss (a person saved in no category) stays until the key.
// Shown at the key wait, it stands on the screen the user is back at, not on one that
// closes before.
#pragma once
#include <cstdint>
#include <string_view>

namespace tagset::screen {

inline constexpr int kNoteMs = 4000;

enum class NoteLasts : uint8_t { kFewSeconds, kUntilKey };

// `text` in code page 437; a note not yet shown gives way to it.
void note_on_bottom_row(std::string_view text, NoteLasts lasts = NoteLasts::kFewSeconds);

// The key wait's side: shows the note waiting to be shown; how long the note on show
// has left (-1 when none is on show or it stays until a key); takes it away.
void show_note();
int note_ms_left();
void take_note_away();

}  // namespace tagset::screen
