// Opening and closing screen structures: placement, saved areas, colours, the
// three drawing passes and the field list; the stack of open screens.
#pragma once
#include <cstdint>

#include "core/area.h"
#include "core/operand.h"
#include "screen/screen_state.h"

namespace tagset::screen {

// Opens the screen `id` names; it becomes the current screen.
void open_screen(Operand id);
// Gives the window screen `id` another size, for the next open_screen (a window whose
// content is drawn for what it shows, as START AT LABEL's sheet map).
void resize_window(Operand id, int rows, int cols);
// Restores the area under the top screen and pops it (nothing when none is open).
void close_screen();
// Closes the screens a returning procedure opened (those of `area` on top of the stack).
void close_screens_of(const Area* area);
// Closes every open screen, windows restored in reverse order (control passes for good).
void close_all_screens();

// The colour of an entry or screen after its blink/bright/reverse flags and a forced colour.
uint8_t resolve_colour(uint8_t designed, uint16_t flags);

// Computes the neighbour items of a menu field.
void link_menu_items(const ScreenContext& s, Field& menu);

// Writes the value of text entry / display field `e` (instance `i`) from text.
void show_entry_text(const ScreenContext& s, const uint8_t* e, int instance, const std::string& text);

}  // namespace tagset::screen
