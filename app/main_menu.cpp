// TAGSET01.PRO, procedure MENU: the main menu.
#include "app/globals.h"
#include "app/menu_loop.h"
#include "app/procedures.h"
#include "app/texts.h"
#include "core/calls.h"
#include "core/program.h"
#include "screen/screen_builder.h"
#include "screen/screen_format.h"

namespace tagset::app {

namespace {

struct {
  MenuScreen menu;
} m;

}  // namespace

void declare_MENU(ProcedureBuilder& b) {
  using namespace screen;
  m.menu.variable = b.string_var(32);
  ScreenBuilder s(b);
  s.window(21, 45).at(5, 18).colour(0x0E).help("MAIN");
  s.box(1, 1, 17, 45);
  for (const texts::PlacedText& t : texts::menu_logo()) s.text(t.row, t.col, t.text);
  s.text(6, 15, "TAGSET MAIN MENU");
  const FieldOpts item{.colour = 0x0E, .selected = 0x70, .designed = true};
  begin_menu(s, m.menu);
  add_item(s, m.menu, 9, 5, " CATEGORY FILE ", item, [] { invoke_procedure(G.proc.CAT_T); });
  add_item(s, m.menu, 9, 24, " RETURN LABELS ", item, [] { invoke_procedure(G.proc.RET_T); });
  add_item(s, m.menu, 11, 5, " ADDRESS FILE ", item, [] { invoke_procedure(G.proc.ADDR_T); });
  add_item(s, m.menu, 11, 24, " ONE TIME LABELS ", item, [] { invoke_procedure(G.proc.ONE_TIME); });
  add_item(s, m.menu, 13, 5, " PRINT LABELS ", item, [] { invoke_procedure(G.proc.SEL_CAT); });
  add_item(s, m.menu, 13, 23, " PROGRAM INFORMATION ", item, [] { invoke_procedure(G.proc.INFO_MNU); });
  FieldOpts setup = item;
  setup.key = 'S';  // P is PRINT LABELS' and PROGRAM INFORMATION's already
  add_item(s, m.menu, 15, 5, " PRINTER SETUP ", setup, [] { invoke_procedure(G.proc.PRN_SETUP); });
  add_item(s, m.menu, 15, 24, " QUIT PROGRAM ", item, [] { return_from(); });
  m.menu.screen = s.end();
}

void MENU() { run_menu_screen(m.menu, EscOnFirst::kBeep); }

}  // namespace tagset::app
