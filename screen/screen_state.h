// The screen layer's state for one run: the display memory, the stack of open
// screens with their field lists, keyboard and field-entry state, and help state.
// Kept in Runtime::layer<ScreenState>(); state() reaches it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/area.h"
#include "platform/terminal.h"
#include "screen/help_file.h"

namespace tagset::screen {

using platform::Cell;

// A menu item of a menu field and its neighbours (indices into the field's items, -1 none).
struct MenuItem {
  uint8_t* d = nullptr;
  int up = -1, down = -1, left = -1, right = -1;
};

// One input field of an open screen (kinds 50 to 53).
struct Field {
  uint8_t* d = nullptr;
  int number = 0;               // position among the screen's input fields, from 1
  uint8_t* group = nullptr;     // its repeat group, if any
  std::vector<MenuItem> items;  // menu fields
};

// One open screen.
struct ScreenContext {
  Area* area = nullptr;  // the procedure's areas when it was opened
  uint8_t* header = nullptr;
  bool window = false;
  int row = 1, col = 1, height = 25, width = 80;
  std::vector<Cell> saved;    // the cells under a window, row by row
  uint8_t colour = 0x07;      // effective screen colour
  uint8_t border_before = 0;  // the border colour to restore at close
  bool border_set = false;
  std::vector<uint8_t*> entries;
  std::vector<Field> fields;
  std::string topic;  // the screen's help topic ("" none)
  int editing = 0;    // field being edited
  int started = 0;    // field at which the last accept_field started
  int chosen = 0;     // field chosen by select_field (0 none)
  int completed = 0;  // last completed field (current_field)
  bool complete_remaining = false;
};

struct Display {
  platform::Screen screen;
  // The current area: the field or area last touched.
  int row = 1, col = 1, rows = 1, cols = 1;
  uint8_t colour = 0x07;  // current colour
  bool forcing = false;   // set_colour is active
  uint8_t forced = 0x07;
  std::array<uint8_t, 16> remap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool mono = false;
};

struct Input {
  uint16_t last_key = 0;
  std::array<std::pair<uint16_t, uint16_t>, 16> alerts{};
  bool alert_checking = true;
  bool alert_flag = false;  // the last key returned was an alert key
  bool insert = false;      // global insert mode
  int selected = 0;         // selected_entry
  bool in_help = false;     // the help window is reading keys itself
  // Asked while read_key waits (set_key_watch), every watch_every_ms.
  std::function<uint16_t()> watch;
  int watch_every_ms = 0;
  std::deque<uint16_t> typed_ahead;  // read while waiting for another station, not yet taken
};

struct Help {
  std::string file = "";  // help file name as set
  bool loaded = false;
  int format = 0;  // 1 or 2
  std::vector<HelpIndexEntry> index;
  std::string set_topic;    // topic of the help statement
  std::string field_topic;  // topic of the current field
  std::map<std::string, int> last_spot;  // hot spot last chosen, by topic
  std::string messages[3] = {"No help is available", "Help file cannot be found",
                             "No help for this topic can be found"};
};

struct ScreenState {
  Display display;
  std::vector<std::unique_ptr<ScreenContext>> stack;
  Input input;
  Help help;
};

ScreenState& state();
// The open screen on top, or nullptr.
ScreenContext* current_screen();

}  // namespace tagset::screen
