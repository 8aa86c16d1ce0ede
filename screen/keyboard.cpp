#include "screen/keyboard.h"

#include <algorithm>
#include <chrono>

#include "core/break_poll.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "screen/bottom_note.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/keys.h"

namespace tagset::screen {

namespace {

// Blanks the terminal until a key arrives; that key is dropped. False when input ended.
bool run_blanker(platform::Terminal& t) {
  platform::Screen blank;
  for (auto& row : blank.cells)
    for (auto& c : row) c = platform::Cell{' ', 0x00};
  blank.cursor_visible = false;
  t.present(blank);
  uint16_t dropped = 0;
  for (;;) {
    const auto w = t.read_key(-1, &dropped);
    if (w == platform::KeyWait::kKey) break;
    if (w == platform::KeyWait::kClosed) return false;
    if (platform::break_flag().load() || platform::termination_request().load()) break;
  }
  t.present(display());
  return true;
}

}  // namespace

namespace {

// The wait: keys, the break flag, the blanker after the idle delay, and the watch
// (when `watched`) at its intervals.
RawWait wait_for_key(uint16_t* code, bool break_returns, bool end_print_job, bool watched) {
  Runtime& r = rt();
  if (end_print_job && r.print.end_job) r.print.end_job();
  r.before_key_wait();
  platform::Terminal* t = r.platform().terminal;
  if (t == nullptr) return RawWait::kClosed;
  if (std::deque<uint16_t>& ahead = state().input.typed_ahead; !ahead.empty()) {
    *code = ahead.front();
    ahead.pop_front();
    return RawWait::kKey;
  }
  const Input& in = state().input;
  watched = watched && in.watch && in.watch_every_ms > 0;
  platform::Clock& clock = *r.platform().clock;
  uint64_t idle_since = clock.monotonic_ms();
  for (;;) {
    if (break_returns) {
      if (platform::termination_request().load() != 0) tagset::poll_break();  // ends the program
      if (platform::break_flag().exchange(false)) return RawWait::kBreak;
    } else {
      tagset::poll_break();
    }
    show_note();
    flush_display();
    const int64_t delay = std::chrono::milliseconds(r.settings.blank_delay).count();
    int64_t timeout = -1;
    if (delay > 0) timeout = std::max<int64_t>(0, delay - static_cast<int64_t>(clock.monotonic_ms() - idle_since));
    // A note on the bottom row goes when its time is up, or with the key.
    const int note_left = note_ms_left();
    if (note_left >= 0 && (timeout < 0 || note_left < timeout)) timeout = note_left;
    if (watched && (timeout < 0 || timeout > in.watch_every_ms)) timeout = in.watch_every_ms;
    switch (t->read_key(static_cast<int>(timeout), code)) {
      case platform::KeyWait::kKey:
        take_note_away();
        return RawWait::kKey;
      case platform::KeyWait::kTimeout:
        if (note_ms_left() == 0) take_note_away();
        if (watched) {
          if (const uint16_t said = in.watch()) {
            *code = said;
            return RawWait::kKey;
          }
        }
        if (delay > 0 && clock.monotonic_ms() - idle_since >= static_cast<uint64_t>(delay)) {
          if (!run_blanker(*t)) return RawWait::kClosed;
          idle_since = clock.monotonic_ms();
        }
        break;
      case platform::KeyWait::kInterrupted:
        break;
      case platform::KeyWait::kClosed:
        return RawWait::kClosed;
    }
  }
}

}  // namespace

RawWait wait_key_raw(uint16_t* code, bool break_returns, bool end_print_job) {
  return wait_for_key(code, break_returns, end_print_job, false);
}

void set_key_watch(std::function<uint16_t()> watch, int every_ms) {
  Input& in = state().input;
  in.watch = std::move(watch);
  in.watch_every_ms = every_ms;
}

namespace {

uint16_t wait_key(bool end_print_job, bool watched = false) {
  uint16_t code = 0;
  if (wait_for_key(&code, false, end_print_job, watched) != RawWait::kKey) end_program(0);
  return code;
}

// `during_print`: a key typed while a print job is under way. The job goes on, and F1
// opens no help: help would wait for keys, and that wait would end the job half printed.
uint16_t read_key(bool during_print) {
  Input& in = state().input;
  for (;;) {
    const uint16_t code = wait_key(!during_print, !during_print && !in.in_help);
    in.last_key = code;
    const bool help_key = code == keys::kF1 || code == keys::kShiftF1;
    if (help_key && !during_print && !in.in_help && !current_help_topic().empty()) {
      show_help(current_help_topic());
      continue;
    }
    in.alert_flag = false;
    if (in.alert_checking)
      for (auto [low, high] : in.alerts)
        if ((low != 0 || high != 0) && code >= low && code <= high) {
          in.alert_flag = true;
          return keys::kEnter;
        }
    return code;
  }
}

}  // namespace

uint16_t wait_key() { return wait_key(true); }

bool key_waiting() {
  platform::Terminal* t = rt().platform().terminal;
  return !state().input.typed_ahead.empty() || (t != nullptr && t->key_waiting());
}

bool leave_typed() {
  platform::Terminal* t = rt().platform().terminal;
  if (t == nullptr) return false;
  while (t->key_waiting()) {
    uint16_t code = 0;
    if (t->read_key(0, &code) != platform::KeyWait::kKey) break;
    if (code == keys::kCtrlEsc) return true;
    state().input.typed_ahead.push_back(code);
  }
  return false;
}

uint16_t read_key() { return read_key(false); }

uint16_t read_typed_key() { return read_key(true); }

uint16_t last_key() { return state().input.last_key; }
bool alert_flag() { return state().input.alert_flag; }

void add_alert(uint16_t low, uint16_t high) {
  for (auto& slot : state().input.alerts)
    if (slot.first == 0 && slot.second == 0) {
      slot = {low, high};
      return;
    }
}

void alert_key(Operand low, Operand high) {
  if (low == kOmitted && high == kOmitted) {
    clear_alerts();
    return;
  }
  const uint16_t lo = static_cast<uint16_t>(get_long(low));
  add_alert(lo, high == kOmitted ? lo : static_cast<uint16_t>(get_long(high)));
}

void clear_alerts() { state().input.alerts.fill({0, 0}); }
void set_alert_checking(bool on) { state().input.alert_checking = on; }
bool alert_checking() { return state().input.alert_checking; }

}  // namespace tagset::screen
