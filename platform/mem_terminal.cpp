/*
 * Plays a scripted keyboard session against an in-memory screen, without real waiting. The push
 * functions queue keys, breaks, signals, idle periods and hooks, and reads consume them strictly
 * in order. Idle time passes on a simulated clock that read_key() moves forward, while hooks run
 * as soon as they reach the front. Presented screens can be read back as text.
 */
#include "platform/mem_terminal.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace tagset::platform {

void MemTerminal::push_key(uint16_t code) { script_.emplace_back(Kind::kKey, code); }

void MemTerminal::push_keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t c : codes) push_key(c);
}

void MemTerminal::push_text(std::string_view cp437_text) {
  // Going through uint8_t keeps bytes from 0x80 up as codes 128 to 255; a signed char would widen
  // to 0xFF80 and above.
  for (char c : cp437_text) push_key(static_cast<uint8_t>(c));
}

void MemTerminal::push_utf8(std::string_view utf8_text) { push_text(cp437::from_utf8(utf8_text)); }

void MemTerminal::push_break() { script_.emplace_back(Kind::kBreak); }

void MemTerminal::push_termination(int signal_number) {
  script_.emplace_back(Kind::kSignal, static_cast<uint32_t>(signal_number));
}

void MemTerminal::push_idle(uint32_t ms) { script_.emplace_back(Kind::kIdle, ms); }

void MemTerminal::push_hook(Hook hook) {
  Item item(Kind::kHook);
  item.hook = std::move(hook);
  script_.push_back(std::move(item));
}

std::string MemTerminal::row_text(int row) const { return text(row, 1, kCols); }

std::string MemTerminal::text(int row, int col, int length) const {
  std::string s;
  for (int c = col; c < col + length && c <= kCols; ++c) s.push_back(static_cast<char>(cell(row, c).ch));
  return s;
}

std::string MemTerminal::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = row_text(r);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += cp437::to_utf8(line);
    out += '\n';
  }
  return out;
}

void MemTerminal::present(const Screen& screen) {
  screen_ = screen;
  ++presents_;
}

uint64_t MemTerminal::now() const { return clock_ ? clock_->monotonic_ms() : own_time_; }

// Has to move the same time source that now() reads, or idle items would never run out.
void MemTerminal::advance(uint64_t ms) {
  if (clock_) {
    clock_->advance_ms(ms);
  } else {
    own_time_ += ms;
  }
}

// Runs hooks and removes expired idle items until the script is empty or its front is a key,
// break, signal or unfinished idle. An idle period counts from when it is first seen at the front,
// not from when it was pushed.
void MemTerminal::settle() {
  while (!script_.empty()) {
    Item& item = script_.front();
    if (item.kind == Kind::kHook) {
      Hook hook = std::move(item.hook);
      script_.pop_front();  // first, so that the hook may add to the script
      hook(*this);
      continue;
    }
    if (item.kind != Kind::kIdle) return;
    if (!item.started) {
      item.started = true;
      item.since = now();
    }
    if (now() - item.since < item.value) return;
    script_.pop_front();
  }
}

bool MemTerminal::key_waiting() {
  settle();
  // A scripted break is seen by a poll just as a typed Ctrl-C would be: it raises the flag.
  while (!script_.empty() && (script_.front().kind == Kind::kBreak || script_.front().kind == Kind::kSignal)) {
    if (script_.front().kind == Kind::kBreak) {
      break_flag() = true;
    } else {
      termination_request() = static_cast<int>(script_.front().value);
    }
    script_.pop_front();
    // A hook or idle item may follow the one just removed.
    settle();
  }
  return !script_.empty() && script_.front().kind == Kind::kKey;
}

KeyWait MemTerminal::read_key(int timeout_ms, uint16_t* code) {
  ++reads_;
  for (;;) {
    // A request already raised comes before the script, which stays untouched.
    if (break_flag() || termination_request() != 0) return KeyWait::kInterrupted;
    settle();
    if (script_.empty()) return KeyWait::kClosed;
    Item& item = script_.front();
    switch (item.kind) {
      case Kind::kKey:
        *code = static_cast<uint16_t>(item.value);
        script_.pop_front();
        return KeyWait::kKey;
      case Kind::kBreak:
        script_.pop_front();
        break_flag() = true;
        return KeyWait::kInterrupted;
      case Kind::kSignal:
        termination_request() = static_cast<int>(item.value);
        script_.pop_front();
        return KeyWait::kInterrupted;
      case Kind::kIdle: {
        // Cannot underflow, as settle() has removed expired items. With 500 ms idle, a 200 ms
        // timeout returns kTimeout and leaves 300; a timeout equal to the rest goes on to the next
        // item, and a negative one never expires.
        const uint64_t left = item.value - (now() - item.since);
        if (timeout_ms >= 0 && static_cast<uint64_t>(timeout_ms) < left) {
          advance(static_cast<uint64_t>(timeout_ms));
          return KeyWait::kTimeout;
        }
        advance(left);  // settle() ends the item
        break;
      }
      case Kind::kHook:
        break;  // settle() never stops at a hook
    }
  }
}

}  // namespace tagset::platform
