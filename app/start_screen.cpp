// BEG_SCN.PRO, procedure BEG_SCN: the start screen.
#include <string>

#include "app/globals.h"
#include "app/menu_loop.h"
#include "app/procedures.h"
#include "app/texts.h"
#include "core/calls.h"
#include "core/program.h"
#include "core/runtime.h"
#include "screen/screen_builder.h"
#include "screen/screen_format.h"
#include "screen/statements.h"

namespace tagset::app {

namespace {

struct {
  MenuScreen menu;
  Operand white, black;
} m;

}  // namespace

void declare_BEG_SCN(ProcedureBuilder& b) {
  using namespace screen;
  m.menu.variable = b.string_var(32);
  m.white = b.short_const(7);
  m.black = b.short_const(0);
  ScreenBuilder s(b);
  s.full().colour(0x20).help("BEG_HLP");
  s.box(1, 1, 25, 80);
  const std::string stroke(7, '\xC4');
  s.text(19, 26, stroke);
  s.text(19, 34, "Select Choice");
  s.text(19, 48, stroke);
  s.colour_area(20, 26, 5, 29, 0x70);
  s.box(20, 26, 5, 29);
  for (const texts::PlacedText& t : texts::start_screen_texts()) s.text(t.row, t.col, t.text);
  begin_menu(s, m.menu);
  add_item(s, m.menu, 21, 33, " START PROGRAM ", {}, [] {
    screen::set_colour(m.white, m.black, kOmitted);
    screen::blank_area(kOmitted, kOmitted, kOmitted, kOmitted);
    screen::set_colour(kOmitted, kOmitted, kOmitted);
    transfer_to(G.proc.MENU);
  });
  add_item(s, m.menu, 22, 28, " PRINT REGISTRATION FORM ", {}, [] { invoke_procedure(G.proc.PRNT_RGSTR); });
  add_item(s, m.menu, 23, 37, " QUIT ", {}, [] { return_from(); });
  m.menu.screen = s.end();
}

void BEG_SCN() { run_menu_screen(m.menu, EscOnFirst::kBeep); }

}  // namespace tagset::app
