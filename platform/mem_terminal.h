// MemTerminal: the in-memory Terminal for tests.
// Keys come from a script; what the program shows is kept for the test to read.
//
//   MemTerminal term(&clock);
//   term.push_text("SMITH");            // characters, as code page 437 bytes
//   term.push_key(keys::kEnter);
//   term.push_hook([](MemTerminal& t) { EXPECT_EQ(t.text(3, 10, 5), "SMITH"); });
//   term.push_idle(3000);               // the next key comes 3 seconds later
//   term.push_break();                  // Ctrl-Break
//   ... run the program; when the script is used up, read_key reports kClosed.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace tagset::platform {

class MemTerminal final : public Terminal {
 public:
  using Hook = std::function<void(MemTerminal&)>;

  // With a ManualClock, timed waits and idle items move its time; without one, time is
  // counted inside the terminal only.
  explicit MemTerminal(ManualClock* clock = nullptr) : clock_(clock) {}

  // The script.
  void push_key(uint16_t code);
  void push_keys(std::initializer_list<uint16_t> codes);
  void push_text(std::string_view cp437_text);  // each byte is a character code
  void push_utf8(std::string_view utf8_text);   // characters without a code page 437 byte are dropped
  void push_break();                            // sets the break flag; read_key reports kInterrupted
  void push_termination(int signal_number);     // a SIGTERM/SIGHUP arriving at this point
  void push_idle(uint32_t ms);                  // nothing is typed for `ms` milliseconds
  void push_hook(Hook hook);                    // runs when the script reaches this point
  // Items not used yet (a test can check that the program read its whole script).
  size_t script_left() const { return script_.size(); }

  // What was shown last. Rows and columns are 1-based, as on the screen.
  const Screen& screen() const { return screen_; }
  const Cell& cell(int row, int col) const { return screen_.cells[row - 1][col - 1]; }
  uint8_t attr(int row, int col) const { return cell(row, col).attr; }
  std::string row_text(int row) const;                   // 80 code page 437 bytes
  std::string text(int row, int col, int length) const;  // part of a row
  std::string dump() const;                              // 25 lines of UTF-8, for failure messages
  int presents() const { return presents_; }
  int bells() const { return bells_; }
  int flashes() const { return flashes_; }  // visual bells
  bool flashing() const { return flashing_; }
  int restores() const { return restores_; }
  int reads() const { return reads_; }  // calls of read_key

  // Terminal.
  void present(const Screen& screen) override;
  bool key_waiting() override;
  KeyWait read_key(int timeout_ms, uint16_t* code) override;
  void bell() override { ++bells_; }
  void flash(bool on) override {
    if (on) ++flashes_;
    flashing_ = on;
  }
  void restore() override { ++restores_; }

 private:
  enum class Kind : uint8_t { kKey, kBreak, kSignal, kIdle, kHook };
  struct Item {
    explicit Item(Kind k, uint32_t v = 0) : kind(k), value(v) {}
    Kind kind;
    uint32_t value;  // key code, signal number or idle milliseconds
    Hook hook;
    bool started = false;  // idle: the wait has begun at `since`
    uint64_t since = 0;
  };

  uint64_t now() const;
  void advance(uint64_t ms);
  // Runs hooks and ends idle items that are due; stops at a key, a break, a signal or a
  // pending idle item.
  void settle();

  ManualClock* clock_;
  uint64_t own_time_ = 0;
  std::deque<Item> script_;
  Screen screen_{};
  int presents_ = 0, bells_ = 0, restores_ = 0, reads_ = 0;
  int flashes_ = 0;
  bool flashing_ = false;
};

}  // namespace tagset::platform
