// Wiring the screen layer into the runtime: entry values and the runtime windows.
#pragma once

namespace tagset::screen {

// Screen entries as values (value.h set_entry_access).
void install_entry_access();
// Everything at once: entry values, and the Program Stop screen, Program Halt window
// and critical-error dialog as the runtime's UI hooks.
void install_screen_hooks();

}  // namespace tagset::screen
