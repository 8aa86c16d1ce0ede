// START_AT.PRO, procedure START_AT: the START AT LABEL window, asked before a label job on a
// sheet of several labels. A map of the sheet shows the cells in box characters: those before
// the chosen one as used, the chosen one marked. Digits typed choose the cell (the map follows
// each one; a digit that would make a number past the sheet's last label is refused, and the
// message line says so), Backspace takes the last digit back, T prints the stock's test
// sheet, Enter prints from the chosen cell, Esc cancels, F2 asks for PRINTER SETUP. In: the
// proposed cell in the start label global; out: the chosen cell there, 0, or kStartAtSetup.
#include <algorithm>
#include <string>
#include <string_view>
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
constexpr int kLeastDigits = 3, kMostDigits = 5;  // of a cell number (a sheet holds at most 10000 labels)
constexpr const char* kKeysText = "(ENTER) Print  (T) Test Sheet  (F2) Setup  (ESC) Cancel";
constexpr int kMinWidth = 59;         // the keys' line and a frame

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
  Operand screen;
  Operand top, left;  // SHORT: where the window opens
  // The number: a pause field on a STRING of 3, 4 or 5 characters, the one as long as the
  // numbers of the stock's cells; the others are passed over.
  Operand number[3], number_field[3];
  Operand cancel;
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
  put(m.number[m.digits - kLeastDigits], number_text(run.chosen, m.digits));
  if (m.map.half != 0) draw_map(run.top, run.left, run.chosen);
  go_to_field(m.number_field[m.digits - kLeastDigits]);
}

// A key on the number: Enter prints from the cell chosen, digits and Backspace choose another,
// T prints the test sheet.
Next number_key() {
  const int labels = m.map.labels;
  std::string& typed = run.typed;
  const uint16_t key = screen::last_key();
  if (key == keys::kEsc) return Next::kLeave;  // cancelled: G.start_label stays 0
  if (key == keys::kF2) {
    put(G.start_label, kStartAtSetup);
    return Next::kLeave;
  }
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
  for (int d = kLeastDigits; d <= kMostDigits; ++d) m.number[d - kLeastDigits] = b.string_var(static_cast<uint8_t>(d));
  m.top = b.short_var();
  m.left = b.short_var();
  using namespace screen;
  ScreenBuilder s(b);
  // Sized, placed and drawn for the stock when it opens: PRINTER SETUP may change the stock.
  s.window(7, kMinWidth).at(m.top, m.left).colour(kColour).help("START_AT");
  m.cancel = s.placeholder();
  for (int i = 0; i < 3; ++i)
    m.number_field[i] = s.pause(kFieldRow, kFieldCol, m.number[i], {.colour = kChosen, .designed = true});
  s.placeholder();
  m.screen = s.end();
}

// The window for the stock of the PDF output: its size, then (once open) its frame and texts.
int size_for_stock() {
  m.map = sheet_map();
  m.digits = std::clamp(static_cast<int>(std::to_string(m.map.labels).size()), kLeastDigits, kMostDigits);
  const int map_rows = m.map.half == 0 ? 0 : m.map.screen_rows() + 2;
  // As wide as the map, when there is one (a sheet too large for the screen has none).
  m.width = m.map.half == 0 ? kMinWidth : std::max(kMinWidth, m.map.columns * kCellWidth + 7);
  const int rows = 6 + map_rows + (map_rows == 0 ? 1 : 0);
  m.message_row = rows - 2;
  screen::resize_window(m.screen, rows, m.width);
  put(m.top, (25 - rows) / 2 + 1);
  put(m.left, (80 - m.width) / 2 + 1);
  return rows;
}

void draw_frame(int rows) {
  const int top = run.top, left = run.left;
  screen::draw_box(top, left, rows, m.width, kColour, true, false);
  screen::write_text("START AT LABEL", top + 1, left + (m.width - 14) / 2, -1, kColour);
  // "Start at label" stands just before the number's digits, which end where the field does.
  screen::write_text("Start at label", top + kFieldRow - 1, left + 3, -1, kColour);
  screen::write_text("of " + std::to_string(m.map.labels), top + kFieldRow - 1, left + kFieldCol + m.digits, -1,
                     kColour);
  const int keys_width = static_cast<int>(std::string_view(kKeysText).size());
  screen::write_text(kKeysText, top + rows - 2, left + (m.width - keys_width) / 2, -1, kColour);
}

void START_AT() {
  run = {};
  const int rows = size_for_stock();
  run.proposed = std::clamp(static_cast<int>(get_long(G.start_label)), 1, std::max(1, m.map.labels));
  put(G.start_label, 0);
  screen::open_screen(m.screen);
  screen::set_cursor(kOmitted, kOmitted);
  run.top = screen::field_row(m.screen);
  run.left = screen::field_col(m.screen);
  draw_frame(rows);
  // Esc cancels, as Ctrl-Esc does.
  run_window({.fields = {{m.cancel, [] { return Next::kLeave; }},
                         {m.number_field[0], number_key},
                         {m.number_field[1], number_key},
                         {m.number_field[2], number_key}},
              .each_turn = show_chosen});
}

}  // namespace tagset::app
