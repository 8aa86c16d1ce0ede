// A word to the user on the bottom row once something is done that they would not
// see otherwise (a person saved in no category): it shows when the screen next waits
// for a key and goes with that key, the row then as it was.
#pragma once
#include <string>
#include <string_view>

namespace tagset::app {

// Asks for `text` on the bottom row at the next turn of a window.
void say_on_bottom_row(std::string_view text);

// The window loop, around each turn's accept: shows the word asked for, and takes
// it away again once the turn's keys are read.
void show_bottom_word();
void take_bottom_word_away();

}  // namespace tagset::app
