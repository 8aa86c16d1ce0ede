// TAGSET16.PRO: printing the order form.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_PRNT_RGSTR(ProcedureBuilder& b) {}

void PRNT_RGSTR() {}

}  // namespace tagset::app
