#include "app/label_count.h"

#include "app/globals.h"
#include "core/runtime.h"
#include "screen/fields.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

Operand declare_label_count(screen::ScreenBuilder& s, int rows, Operand count_picture, std::string_view help_topic) {
  s.window(rows, 38).colour(0x0E).help(help_topic);
  s.box(1, 1, rows, 38);
  s.text(2, 4, "Select Number of Labels to Print");
  s.entry(2, 36, kOmitted, kOmitted);
  return s.entry(4, 19, G.label_count, count_picture, {.flags = screen::kOptInsert});
}

void open_label_count(Operand screen) {
  screen::open_screen(screen);
  screen::set_cursor(kOmitted, kOmitted);
  put(G.label_count, 0);
  screen::display_fields(kOmitted, kOmitted);
}

}  // namespace tagset::app
