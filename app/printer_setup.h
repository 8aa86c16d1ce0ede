// PRINTER SETUP's ties to the rest of the program: where its settings take effect.
#pragma once
#include <functional>

#include "print/station_settings.h"

namespace tagset::app {

// How the station's printer follows the settings PRINTER SETUP saved: the real program
// rebuilds its StationPrinter; without it (the tests' printers) they take effect at the
// next start.
using SettingsApplier = std::function<void(const print::StationSettings&)>;
void use_settings_applier(SettingsApplier apply);

// The settings in force now: the file's, with the environment over them.
print::StationSettings settings_in_force();

}  // namespace tagset::app
