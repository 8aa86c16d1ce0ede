// ScreenRecorder: a terminal in front of the scripted one that keeps every screen
// the program presents, with the clock's time, so that tests can check what was
// shown while the program did not wait for a key (opening files, timed messages).
// Recorded<Fixture> runs the whole program with its screens going through a recorder.
#pragma once
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/terminal.h"

namespace tagset::app::testing {

struct Shown {
  platform::Screen screen;
  uint64_t at_ms;
  std::string row(int r) const {
    std::string out;
    for (const platform::Cell& c : screen.cells[r - 1]) out.push_back(static_cast<char>(c.ch));
    return out;
  }
  uint8_t attr(int r, int c) const { return screen.cells[r - 1][c - 1].attr; }
};

class ScreenRecorder final : public platform::Terminal {
 public:
  ScreenRecorder(platform::Terminal& to, platform::ManualClock& clock) : inner_(to), clock_(clock) {}
  void present(const platform::Screen& s) override {
    shown.push_back({s, clock_.monotonic_ms()});
    inner_.present(s);
  }
  bool key_waiting() override { return inner_.key_waiting(); }
  platform::KeyWait read_key(int timeout_ms, uint16_t* code) override { return inner_.read_key(timeout_ms, code); }
  void bell() override { inner_.bell(); }
  void restore() override { inner_.restore(); }

  // The first screen with `text` on row `r`, or nullptr.
  const Shown* first_with(int r, const std::string& text) const {
    for (const Shown& s : shown)
      if (s.row(r).find(text) != std::string::npos) return &s;
    return nullptr;
  }
  // The first screen after `s` without `text` on row `r`, or nullptr.
  const Shown* first_without_after(const Shown* s, int r, const std::string& text) const {
    for (const Shown* p = s + 1; p < shown.data() + shown.size(); ++p)
      if (p->row(r).find(text) == std::string::npos) return p;
    return nullptr;
  }

  std::vector<Shown> shown;

 private:
  platform::Terminal& inner_;
  platform::ManualClock& clock_;
};

// A whole-program fixture (AppFixture or one made from it) whose runs can go
// through a recorder.
template <class Fixture>
class Recorded : public Fixture {
 protected:
  int run_recorded() {
    return run_whole_program(platform::Platform{&this->clock, &recorder, &this->files, &this->printer});
  }
  ScreenRecorder recorder{this->term, this->clock};
};

}  // namespace tagset::app::testing
