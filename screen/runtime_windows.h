// The runtime's own windows: the Program Stop screen, the Program Halt window and
// the critical-error dialog (installed as the runtime's UI hooks).
#pragma once
#include <string_view>

#include "core/hooks.h"

namespace tagset::screen {

inline constexpr std::string_view kVersionText = "Version 2.1 Release 2105";

// Returns when the user continues (Enter); ends the program on Esc.
void program_stop(std::string_view message);
void halt_message(std::string_view text);
void halt_final_wait();
CriticalAnswer critical_error(const CriticalError& e);

}  // namespace tagset::screen
