// TAGSET17.PRO: printing the category list.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_PRNT_CAT(ProcedureBuilder& b) {}

void PRNT_CAT() {}

}  // namespace tagset::app
