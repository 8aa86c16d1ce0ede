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
  s.item(9, 5, " CATEGORY FILE ", item).item(9, 24, " RETURN LABELS ", item);
  s.item(11, 5, " ADDRESS FILE ", item).item(11, 24, " ONE TIME LABELS ", item);
  s.item(13, 5, " PRINT LABELS ", item).item(13, 23, " PROGRAM INFORMATION ", item);
  s.item(15, 16, " QUIT PROGRAM ", item);
  m.menu.screen = s.end();
}

void MENU() {
  run_menu_screen(m.menu, EscOnFirst::kBeep, [](int item) {
    const Operand calls[] = {G.proc.CAT_T,    G.proc.RET_T,   G.proc.ADDR_T,
                             G.proc.ONE_TIME, G.proc.SEL_CAT, G.proc.INFO_MNU};
    if (item >= 1 && item <= 6) invoke_procedure(calls[item - 1]);
    if (item == 7) return_from();
  });
}

}  // namespace tagset::app
