// TAGSET01.PRO: the main menu.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_MENU(ProcedureBuilder& b) {}

void MENU() {}

}  // namespace tagset::app
