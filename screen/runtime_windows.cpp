#include "screen/runtime_windows.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/break_poll.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "format/blanks.h"
#include "platform/cp437.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/install.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screens.h"
#include "screen/windows.h"

namespace tagset::screen {

namespace {

// The cells and cursor of a rectangle, kept to be put back.
struct Kept {
  bool active = false;
  int row = 0, col = 0, rows = 0, cols = 0;
  std::vector<Cell> cells;
  platform::Screen cursor;
  void keep(int r, int c, int nr, int nc) {
    active = true;
    row = r, col = c, rows = nr, cols = nc;
    cells = save_area(r, c, nr, nc);
    cursor = display();
  }
  void put_back() {
    if (!active) return;
    active = false;
    restore_area(cells, row, col, rows, cols);
    display().cursor_visible = cursor.cursor_visible;
    display().cursor_row = cursor.cursor_row;
    display().cursor_col = cursor.cursor_col;
    display().cursor_shape = cursor.cursor_shape;
  }
};

// Keeps a rectangle while it is in scope.
class Covered {
 public:
  Covered(int row, int col, int rows, int cols) { kept_.keep(row, col, rows, cols); }
  ~Covered() { put_back(); }
  void put_back() { kept_.put_back(); }

 private:
  Kept kept_;
};

// --- Program Halt ---------------------------------------------------------------------

constexpr int kHaltTop = 8, kHaltLeft = 10, kHaltRows = 12, kHaltCols = 63;
constexpr int kAreaTop = 10, kAreaBottom = 17, kAreaLeft = 12, kAreaWidth = 59;
constexpr size_t kAreaLines = kAreaBottom - kAreaTop + 1;
constexpr std::string_view kPressAnyKey = "Press any key to continue";

struct HaltState {
  std::vector<std::string> area;  // the lines in the scrolling area, oldest first (at most 8)
  int since_wait = 0;             // lines shown since the last wait
  int lines = 0;                  // lines shown in all
};

HaltState& halt() { return rt().layer<HaltState>(); }

void draw_halt_window() {
  draw_box(kHaltTop, kHaltLeft, kHaltRows, kHaltCols, kMessageColour, true, false);
  write_centred("Program Halt", kHaltTop + 1, kHaltLeft, kHaltCols, kMessageColour);
  const auto& lines = halt().area;
  const int first_row = kAreaBottom - static_cast<int>(lines.size()) + 1;
  for (size_t i = 0; i < lines.size(); ++i)
    write_text(lines[i], first_row + static_cast<int>(i), kAreaLeft, kAreaWidth, kMessageColour);
}

void halt_wait() {
  write_centred(kPressAnyKey, 18, kHaltLeft, kHaltCols, kMessageColour);
  uint16_t code = 0;
  wait_key_raw(&code, true);
  write_text("", 18, kAreaLeft, kAreaWidth, kMessageColour);
  halt().since_wait = 0;
}

void halt_line(const std::string& line) {
  HaltState& h = halt();
  h.area.push_back(line);
  if (h.area.size() > kAreaLines) h.area.erase(h.area.begin());
  draw_halt_window();
  ++h.since_wait;
  if (++h.lines % 8 == 0) {
    // After every eighth line the prompt; with the pause switch off it is not waited for.
    if (rt().settings.halt_pause) {
      halt_wait();
    } else {
      write_centred(kPressAnyKey, 18, kHaltLeft, kHaltCols, kMessageColour);
      write_text("", 18, kAreaLeft, kAreaWidth, kMessageColour);
    }
  }
}

// --- waits ---------------------------------------------------------------------------

constexpr uint8_t kWaitColour = 0x70;  // black on light grey: news, not an error

struct WaitNotices {
  Kept window, line;
};

WaitNotices& notices() { return rt().layer<WaitNotices>(); }

}  // namespace

void wait_window(std::string_view text) {
  Kept& kept = notices().window;
  kept.put_back();
  if (!text.empty()) {
    std::vector<std::string> lines;
    size_t width = 0;
    for (size_t from = 0; from <= text.size();) {
      const size_t end = std::min(text.find('\n', from), text.size());
      lines.emplace_back(text.substr(from, end - from));
      width = std::max(width, lines.back().size());
      from = end + 1;
    }
    const int cols = std::min(static_cast<int>(width) + 6, 78);
    const int rows = static_cast<int>(lines.size()) + 2;
    const int row = (25 - rows) / 2 + 1, col = (80 - cols) / 2 + 1;
    kept.keep(row, col, rows + 1, cols + 1);  // with its shadow
    hide_cursor();
    draw_box(row, col, rows, cols, kWaitColour, true, true);
    for (size_t i = 0; i < lines.size(); ++i)
      write_centred(lines[i], row + 1 + static_cast<int>(i), col + 1, cols - 2, kWaitColour);
  }
  flush_display();
}

void wait_line(std::string_view text) {
  Kept& kept = notices().line;
  kept.put_back();
  if (!text.empty()) {
    kept.keep(25, 1, 1, 80);
    fill_area(25, 1, 1, 80, ' ', kWaitColour);
    write_centred(text, 25, 1, 80, kWaitColour);
  }
  flush_display();
}

void program_stop(std::string_view message) {
  Runtime& r = rt();
  if (r.settings.stop_screen_suppressed) return;
  platform::break_flag().store(false);
  const bool alerts_were_on = alert_checking();
  const uint16_t kept_last_key = state().input.last_key;
  set_alert_checking(false);
  const std::string text = trim_blanks(message).substr(0, 46);

  Covered covered(10, 16, 8, 51);
  hide_cursor();
  draw_box(10, 16, 7, 50, kMessageColour, true, true);
  write_centred("Program Stop  " + std::string(kVersionText), 11, 16, 50, kMessageColour);
  write_centred(text, 13, 18, 46, kMessageColour);
  write_centred("Press Esc to quit program, Enter to continue", 15, 18, 46, kMessageColour);
  for (;;) {
    uint16_t k = 0;
    // A print job under way goes on after Enter: the stop does not end it.
    const RawWait w = wait_key_raw(&k, true, false);
    if (w == RawWait::kBreak) {
      covered.put_back();
      abort_by_break();
    }
    if (w == RawWait::kClosed || k == keys::kEsc || k == keys::kCtrlEsc || k == keys::kCtrlQ) {
      covered.put_back();
      end_program(0);
    }
    if (k == keys::kEnter || k == keys::kCtrlEnter) break;
    if (k == keys::kF1 || k == keys::kShiftF1) {
      show_help_over_runtime_window(kStopTopic);
      continue;
    }
    beep();
  }
  covered.put_back();
  set_alert_checking(alerts_were_on);
  state().input.last_key = kept_last_key;
}

void halt_message(std::string_view text) {
  Covered covered(kHaltTop, kHaltLeft, kHaltRows, kHaltCols);
  hide_cursor();
  draw_halt_window();
  std::string line;
  auto emit = [&] {
    // A line longer than the area continues on the next one.
    do {
      halt_line(line.substr(0, kAreaWidth));
      line = line.size() > static_cast<size_t>(kAreaWidth) ? line.substr(kAreaWidth) : "";
    } while (!line.empty());
  };
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      emit();
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) emit();
  flush_display();
}

void halt_final_wait() {
  if (halt().since_wait == 0) return;
  Covered covered(kHaltTop, kHaltLeft, kHaltRows, kHaltCols);
  hide_cursor();
  draw_halt_window();
  halt_wait();
}

namespace {

// A failure's reason as the critical-error window shows it: code page 437, broken at
// blanks into lines of the window's width, at most three (the last cut short with "...").
std::vector<std::string> reason_lines(const std::string& utf8) {
  constexpr size_t kWidth = 50, kLines = 3;
  const std::string text = trim_blanks(platform::cp437::from_utf8(utf8));
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + kWidth);
    if (end < text.size()) {
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    if (lines.size() == kLines) {
      std::string& last = lines.back();
      last = last.substr(0, kWidth - 3) + "...";
      break;
    }
    lines.push_back(trim_blanks(text.substr(at, end - at)));
    at = text.find_first_not_of(' ', end);
    if (at == std::string::npos) break;
  }
  return lines;
}

}  // namespace

CriticalAnswer critical_error(const CriticalError& e) {
  constexpr uint8_t kHighlight = 0x4E;
  // The reason, when there is one, stands between the error and the answers, which
  // move down as many rows as it takes.
  const std::vector<std::string> reason = reason_lines(e.reason);
  const int down = static_cast<int>(reason.size());
  Covered covered(7, 12, 10 + down, 55);
  draw_box(7, 12, 9 + down, 54, kMessageColour, true, true);
  const bool device = !e.is_disk && !e.bad_fat;
  std::string name = e.device_name.substr(0, 8);
  name.resize(8, ' ');
  std::string head = name.substr(0, 3);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool printer = device && head == "PRN";
  if (e.bad_fat) {
    write_text(device_error_slot(6), 8, 14, -1, kMessageColour);
    write_text(device_error_slot(7), 9, 14, -1, kMessageColour);
  } else {
    if (e.is_disk)
      write_text(
          error_on_disk_text() + e.drive + ":" + during_text() + (e.writing ? tagset::write_text() : read_text()), 9,
          14, -1, kMessageColour);
    else
      write_text(error_on_text() + (printer ? std::string("Printer ") : name), 9, 14, -1, kMessageColour);
    write_text(device_error_text(e.error, printer), 10, 14, -1, kMessageColour);
  }
  for (int i = 0; i < down; ++i) write_text(reason[static_cast<size_t>(i)], 11 + i, 14, -1, kMessageColour);
  write_text(action_text(), 11 + down, 14, -1, kMessageColour);
  const std::string answers[] = {answer_line(Answer::kRetry), answer_line(Answer::kAbort), answer_line(Answer::kFail),
                                 answer_line(Answer::kIgnore)};
  // The key of each answer is the letter its line shows between the brackets.
  char letters[4];
  for (int i = 0; i < 4; ++i) letters[i] = answers[i].size() > 1 ? answers[i][1] : ' ';
  const int shown = device ? 4 : 2;
  for (int i = 0; i < shown; ++i) {
    write_text(answers[i], 11 + down + i, 30, -1, kMessageColour);
    put_cell(11 + down + i, 31, static_cast<uint8_t>(answers[i].size() > 1 ? answers[i][1] : ' '), kHighlight);
  }
  show_cursor(11 + down, 21, platform::CursorShape::kUnderline);
  int chosen = -1;
  while (chosen < 0) {
    uint16_t k = 0;
    const RawWait w = wait_key_raw(&k, true, false);
    if (w == RawWait::kClosed) {
      chosen = 1;  // input has ended: nobody can answer, so the program ends
      break;
    }
    if (w == RawWait::kBreak) continue;
    if (k == keys::kF1 || k == keys::kShiftF1) {
      show_help_over_runtime_window(kPrinterErrorTopic);
      continue;
    }
    const int c = k < 256 ? std::toupper(k) : 0;
    int answer = -1;
    for (int i = 0; i < 4; ++i)
      if (c != 0 && c == std::toupper(static_cast<unsigned char>(letters[i]))) answer = i;
    if (answer == 0 || answer == 1)
      chosen = answer;
    else if (answer >= 2) {
      if (device) chosen = answer;  // disks offer only Retry and Abort
    } else {
      beep();
    }
  }
  write_text(answers[chosen], 11 + down, 21, -1, kMessageColour);
  flush_display();
  covered.put_back();
  switch (chosen) {
    case 0:
      return CriticalAnswer::kRetry;
    case 2:
      return CriticalAnswer::kFail;
    case 3:
      return CriticalAnswer::kIgnore;
    default:
      set_error(kErrCriticalErrorAbort);
      end_program(kExitAborted);
  }
}

void install_screen_hooks() {
  install_entry_access();
  UiHooks& ui = rt().ui;
  ui.program_stop = program_stop;
  ui.halt_message = halt_message;
  ui.halt_final_wait = halt_final_wait;
  ui.critical_error = critical_error;
  ui.close_screens_of = [](Area* area) { close_screens_of(area); };
  ui.close_all_screens = [] { close_all_screens(); };
  ui.flush_display = [] { flush_display(); };
  ui.wait_window = wait_window;
  ui.wait_line = wait_line;
  ui.leave_requested = leave_typed;
  set_help_messages(no_help_text(), no_help_file_text(), no_help_topic_text());
}

}  // namespace tagset::screen
