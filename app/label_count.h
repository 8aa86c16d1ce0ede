// The top half of the two windows that ask how many labels to print (SEL_NO, and
// SEL_NO1 with its align-the-printer prompt), and how they open.
#pragma once
#include <string_view>

#include "core/operand.h"
#include "screen/screen_builder.h"

namespace tagset::app {

// Declares the framed window of `rows` x 38 with its title, its help topic, its first
// field (a placeholder) and the label count (typed digits enter from the right), whose
// field it gives back.
Operand declare_label_count(screen::ScreenBuilder& s, int rows, Operand count_picture, std::string_view help_topic);

// Opens the window with the cursor hidden and the count at 0 on show.
void open_label_count(Operand screen);

}  // namespace tagset::app
