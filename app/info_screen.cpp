// TAGSET15.PRO, procedure INFO_MNU: the program information screen.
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

// A window as large as the screen rather than a full screen: opening a full screen
// would close the main menu's window, which has to be there again afterwards.
void declare_INFO_MNU(ProcedureBuilder& b) {
  using namespace screen;
  m.menu.variable = b.string_var(32);
  ScreenBuilder s(b);
  s.window(25, 80).at(1, 1).colour(0x1F).help("INFO_MNU");
  s.box(1, 1, 25, 80);
  for (const texts::PlacedText& t : texts::info_screen_texts()) s.text(t.row, t.col, t.text);
  const FieldOpts item{.colour = 0x1F, .selected = 0x70, .designed = true};
  begin_menu(s, m.menu);
  add_item(s, m.menu, 22, 30, " RETURN TO MAIN MENU ", item, [] { return_from(); });
  add_item(s, m.menu, 23, 28, " PRINT REGISTRATION FORM ", item, [] { invoke_procedure(G.proc.PRNT_RGSTR); });
  m.menu.screen = s.end();
}

void INFO_MNU() { run_menu_screen(m.menu, EscOnFirst::kLeave); }

}  // namespace tagset::app
