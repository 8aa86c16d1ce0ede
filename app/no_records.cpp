// NO_RECS.PRO, procedure NO_RECS: the "no records" message shown when a category has no members.
#include <string>

#include "app/globals.h"
#include "app/procedures.h"
#include "core/calls.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/sound.h"
#include "files/statements.h"
#include "format/blanks.h"
#include "screen/screen_builder.h"
#include "screen/display.h"
#include "screen/screens.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  Operand screen, message_row, message_col;
} m;

// The window's place on the screen, and its message line (row 3, column 4 of the window).
constexpr int kTop = 13, kLeft = 18;
constexpr int kMessageRow = kTop + 2, kMessageCol = kLeft + 3, kMessageWidth = 41;
constexpr int kWaitHundredths = 300;

}  // namespace

void declare_NO_RECS(ProcedureBuilder& b) {
  screen::ScreenBuilder s(b);
  s.window(5, 47).at(kTop, kLeft).colour(0x4F);
  s.box(1, 1, 5, 47);
  m.screen = s.end();
  m.message_row = b.short_const(kMessageRow);
  m.message_col = b.short_const(kMessageCol);
}

void NO_RECS() {
  screen::open_screen(m.screen);
  let(G.categories.cat_no, G.category);
  files::GET(G.categories.file, G.categories.cat_key);
  const std::string text = "NO RECORDS FOUND FOR " + trim_trailing_blanks(get_text(G.categories.category));
  screen::show_value(m.message_row, m.message_col, rt().push_string(centre(text, kMessageWidth)), kOmitted);
  screen::set_cursor(kOmitted, kOmitted);
  screen::flush_display();  // no key is read here: the message has to be shown for the wait
  tagset::beep();
  tagset::beep(0, kWaitHundredths);
  return_from();
}

}  // namespace tagset::app
