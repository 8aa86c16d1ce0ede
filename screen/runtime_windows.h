// The runtime's own windows: the Program Stop screen, the Program Halt window, the
// critical-error dialog and the notices shown while the program waits (installed
// as the runtime's UI hooks).
#pragma once
#include <string_view>

#include "core/hooks.h"

namespace tagset::screen {

inline constexpr std::string_view kVersionText = "Version 2.1 Release 2105";

// The help topics F1 shows on the Program Stop screen and on the critical-error dialog.
inline constexpr std::string_view kStopTopic = "STOP";
inline constexpr std::string_view kPrinterErrorTopic = "PRINTER";

// Returns when the user continues (Enter); ends the program on Esc.
void program_stop(std::string_view message);
void halt_message(std::string_view text);
void halt_final_wait();
CriticalAnswer critical_error(const CriticalError& e);
// A small framed window in the middle of the screen with the lines of `text`; the
// bottom row with `text` centred. Each shows at once; empty text puts back what it covered.
void wait_window(std::string_view text);
void wait_line(std::string_view text);

}  // namespace tagset::screen
