#include "app/bottom_word.h"

#include "core/runtime.h"

namespace tagset::app {

namespace {

struct BottomWord {
  std::string asked;  // to show at the next turn
  bool shown = false;
};

BottomWord& word() { return rt().layer<BottomWord>(); }

}  // namespace

void say_on_bottom_row(std::string_view text) { word().asked = std::string(text); }

void show_bottom_word() {
  BottomWord& w = word();
  if (w.asked.empty() || !rt().ui.wait_line) return;
  rt().ui.wait_line(w.asked);
  w.asked.clear();
  w.shown = true;
}

void take_bottom_word_away() {
  BottomWord& w = word();
  if (!w.shown) return;
  w.shown = false;
  rt().ui.wait_line("");
}

}  // namespace tagset::app
