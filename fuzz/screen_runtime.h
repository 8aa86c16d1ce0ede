// A runtime for one fuzz input: the in-memory terminal, clock and files and the
// screen layer's hooks, with one global and one procedure area. Made anew for every
// input, so no state passes between inputs.
#pragma once
#include <memory>
#include <vector>

#include "core/area.h"
#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/mem_files.h"
#include "platform/mem_terminal.h"
#include "screen/display.h"
#include "screen/install.h"

namespace tagset::fuzz {

struct ScreenRuntime {
  platform::ManualClock clock;
  std::unique_ptr<platform::MemTerminal> term = std::make_unique<platform::MemTerminal>(&clock);
  platform::MemFileSystem files;
  Area global{"GLOBAL", true, {}, {}};
  Area local{"P", false, {}, {}};
  Runtime runtime{platform::Platform{&clock, term.get(), &files, nullptr}};
  RuntimeScope scope{runtime};

  ScreenRuntime() {
    runtime.global_area = &global;
    runtime.local_area = &local;
    runtime.settings.blank_delay = std::chrono::minutes(0);
    screen::install_screen_hooks();
  }
  // A terminal with an empty script, for the next thing to be shown.
  platform::MemTerminal& fresh_terminal() {
    term = std::make_unique<platform::MemTerminal>(&clock);
    runtime.platform().terminal = term.get();
    return *term;
  }
  // Every cell of the display memory, to compare before and after a window.
  static std::vector<platform::Cell> cells() {
    const platform::Screen& s = screen::display();
    return std::vector<platform::Cell>(&s.cells[0][0], &s.cells[0][0] + platform::kRows * platform::kCols);
  }
};

}  // namespace tagset::fuzz
