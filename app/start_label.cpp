// START_AT.PRO, procedure START_AT: the START AT LABEL window, asked before a label job on a
// sheet of several labels. A map of the sheet shows the cells in box characters: those before
// the chosen one as used, the chosen one marked. Digits typed choose the cell (the map follows
// each one; a digit that would make a number past the sheet's last label is refused, and the
// message line says so), Backspace takes the last digit back, T prints the stock's test
// sheet, Enter prints from the chosen cell, Esc cancels. In: the proposed cell in the start
// label global; out: the chosen cell there, or 0.
#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/print_output.h"
#include "app/procedures.h"
#include "app/window_loop.h"
#include "core/calls.h"
#include "core/flow.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen_builder.h"
#include "screen/screens.h"
#include "screen/statements.h"
#include "screen/windows.h"

namespace tagset::app {

namespace {

constexpr uint8_t kColour = 0x0E;     // the window
constexpr uint8_t kUsed = 0x08;       // cells before the chosen one
constexpr uint8_t kChosen = 0x70;     // the chosen cell, and the number being typed
constexpr int kCellWidth = 4;         // a blank and a three-digit number
constexpr int kMaxMapRows = 18;       // screen rows the map may take
constexpr int kFieldRow = 3, kFieldCol = 19;
constexpr const char* kKeysText = "(ENTER) Print  (T) Test Sheet  (ESC) Cancel";
constexpr int kMinWidth = 47;         // the keys' line and a frame

// The sheet as the map draws it: the cell number (from 1) at each place, 0 for none.
struct SheetMap {
  int labels = 0;
  int columns = 0, rows = 0;
  std::vector<int> cell;  // rows x columns
  int half = 1;           // sheet rows per screen row: 1, or 2 (half blocks); 0: no map
  int screen_rows() const { return half == 0 ? 0 : (rows + half - 1) / half; }
  int at(int row, int column) const {
    return row < rows && column < columns ? cell[static_cast<size_t>(row * columns + column)] : 0;
  }
};

struct {
  Operand screen, number;  // number: STRING 3, the digits typed as the pause field shows them
  Operand cancel, number_field;
  SheetMap map;
  int width = kMinWidth;
  int digits = 3;         // of the number: as many as the labels per sheet have, at least 3
  int message_row = 0;    // the window's message line
} m;

SheetMap sheet_map() {
  SheetMap s;
  const print::ConvertingPrinter* out = pdf_output();
  if (out == nullptr || out->stock() == nullptr) return s;
  const print::LabelStock& stock = *out->stock();
  s.labels = stock.labels_per_sheet();
  s.columns = stock.map_columns;
  s.rows = stock.map_rows;
  s.cell.assign(static_cast<size_t>(s.columns * s.rows), 0);
  for (int i = 0; i < s.labels; ++i) {
    int& slot = s.cell[static_cast<size_t>(stock.cells[i].row * s.columns + stock.cells[i].column)];
    if (slot == 0) slot = i + 1;
  }
  s.half = s.rows <= kMaxMapRows ? 1 : s.rows <= 2 * kMaxMapRows ? 2 : 0;
  if (s.columns * kCellWidth + 7 > 78) s.half = 0;
  return s;
}

// `n` right-aligned in `width` characters (blank for 0).
std::string number_text(int n, int width = 3) {
  std::string t = n > 0 ? std::to_string(n) : "";
  const auto w = static_cast<size_t>(width);
  return std::string(w - std::min(w, t.size()), ' ') + t;
}

// Draws the map with `chosen` marked (0: none), inside the window at `top`, `left`.
void draw_map(int top, int left, int chosen) {
  const SheetMap& s = m.map;
  const int inner = s.columns * kCellWidth + 1;
  const int row0 = top + kFieldRow, col0 = left + (m.width - inner - 2) / 2;  // the map's frame, centred
  const int screen_rows = s.screen_rows();
  auto state_colour = [&](int n) -> int {  // for half blocks: a colour number 0-7
    if (n == 0) return 0;
    return n == chosen ? 4 : n < chosen ? 0 : 7;
  };
  std::string line = "\xDA" + std::string(inner, '\xC4') + "\xBF";
  screen::write_text(line, row0, col0, -1, kColour);
  for (int r = 0; r < screen_rows; ++r) {
    const int row = row0 + 1 + r;
    screen::write_text("\xB3", row, col0, -1, kColour);
    screen::write_text(" ", row, col0 + 1, -1, kColour);
    for (int c = 0; c < s.columns; ++c) {
      const int col = col0 + 2 + c * kCellWidth;
      if (s.half == 1) {
        const int n = s.at(r, c);
        const uint8_t attr = n == chosen && n != 0 ? kChosen : n != 0 && n < chosen ? kUsed : kColour;
        screen::write_text(n == 0 ? "   " : n < chosen ? "\xB0\xB0\xB0" : number_text(n), row, col, 3, attr);
      } else {
        const int upper = state_colour(s.at(2 * r, c)), lower = state_colour(s.at(2 * r + 1, c));
        screen::write_text("\xDF\xDF\xDF", row, col, 3, static_cast<uint8_t>(lower << 4 | upper));
      }
      screen::write_text(" ", row, col + 3, -1, kColour);
    }
    screen::write_text("\xB3", row, col0 + inner + 1, -1, kColour);
  }
  line = "\xC0" + std::string(inner, '\xC4') + "\xD9";
  screen::write_text(line, row0 + screen_rows + 1, col0, -1, kColour);
}

// The number as the user has it: digits typed, else the cell proposed.
int chosen_of(const std::string& typed, int proposed) { return typed.empty() ? proposed : std::stoi(typed); }

// One run of the window: the digits typed, the cell proposed and the one chosen, the window's
// place, what its message line says.
struct {
  std::string typed;
  int proposed = 1, chosen = 1;
  int top = 1, left = 1;
  std::string message;
} run;

// Each turn: the number and the map show the cell chosen so far, the message line what the
// last key did not do, and the number takes the next key.
void show_chosen() {
  const int message_row = run.top + m.message_row - 1;
  screen::write_text(std::string(static_cast<size_t>(m.width - 2), ' '), message_row, run.left + 1, -1, kColour);
  screen::write_centred(run.message, message_row, run.left + 1, m.width - 2, kColour);
  run.message.clear();  // until the next key
  run.chosen = chosen_of(run.typed, run.proposed);
  put(m.number, number_text(run.chosen, m.digits));
  screen::write_text(number_text(run.chosen, m.digits), run.top + kFieldRow - 1, run.left + kFieldCol - 1, m.digits,
                     kChosen);
  if (m.map.half != 0) draw_map(run.top, run.left, run.chosen);
  go_to_field(m.number_field);
}

// A key on the number: Enter prints from the cell chosen, digits and Backspace choose another,
// T prints the test sheet.
Next number_key() {
  const int labels = m.map.labels;
  std::string& typed = run.typed;
  const uint16_t key = screen::last_key();
  if (when(confirms(key))) {
    if (run.chosen >= 1 && run.chosen <= labels) {
      put(G.start_label, run.chosen);
      return Next::kLeave;
    }
    tagset::beep();
  } else if (when(key >= '0' && key <= '9')) {
    // A digit goes on the number while the number stays on the sheet; one that would take
    // it past the last label is refused, and said so: never cut to some other label.
    const std::string longer = typed + static_cast<char>(key);
    if (std::stoi(longer) >= 1 && std::stoi(longer) <= labels && longer.size() <= static_cast<size_t>(m.digits)) {
      typed = longer;
    } else {
      if (std::stoi(longer) > labels)
        run.message = "NO LABEL " + longer + ": THE SHEET HAS " + std::to_string(labels);
      tagset::beep();
    }
  } else if (when(key == keys::kBackspace)) {
    if (!typed.empty()) typed.pop_back();
    if (!typed.empty() && std::stoi(typed) == 0) typed.clear();
  } else if (when(key == 'T' || key == 't')) {
    print_test_sheet();
  } else {
    tagset::beep();
  }
  return Next::kStay;
}

}  // namespace

void declare_START_AT(ProcedureBuilder& b) {
  m.map = sheet_map();
  m.digits = std::max(3, static_cast<int>(std::to_string(m.map.labels).size()));
  m.number = b.string_var(static_cast<uint8_t>(m.digits));
  const int map_rows = m.map.half == 0 ? 0 : m.map.screen_rows() + 2;
  // As wide as the map, when there is one (a sheet too large for the screen has none).
  m.width = m.map.half == 0 ? kMinWidth : std::max(kMinWidth, m.map.columns * kCellWidth + 7);
  const int rows = 6 + map_rows + (map_rows == 0 ? 1 : 0);
  m.message_row = rows - 2;
  using namespace screen;
  ScreenBuilder s(b);
  s.window(rows, m.width).at((25 - rows) / 2 + 1, (80 - m.width) / 2 + 1).colour(kColour).help("START_AT");
  s.box(1, 1, rows, m.width);
  s.text(2, (m.width - 14) / 2 + 1, "START AT LABEL");
  s.text(kFieldRow, 4, "Start at label");
  s.text(kFieldRow, kFieldCol + m.digits + 1, "of " + std::to_string(m.map.labels));
  const int keys_width = static_cast<int>(std::string_view(kKeysText).size());
  s.text(rows - 1, (m.width - keys_width) / 2 + 1, kKeysText);
  m.cancel = s.placeholder();
  m.number_field = s.pause(kFieldRow, kFieldCol, m.number, {.colour = kChosen, .designed = true});
  s.placeholder();
  m.screen = s.end();
}

void START_AT() {
  run = {};
  run.proposed = std::clamp(static_cast<int>(get_long(G.start_label)), 1, std::max(1, m.map.labels));
  put(G.start_label, 0);
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  run.top = screen::field_row(m.screen);
  run.left = screen::field_col(m.screen);
  // Esc (or any way back to the first field) cancels, as Ctrl-Esc does.
  run_window({.fields = {{m.cancel, [] { return Next::kLeave; }}, {m.number_field, number_key}},
              .each_turn = show_chosen});
}

}  // namespace tagset::app
