// TAGSET.PRO: the main procedure and the opening of the data files.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_TAGSET(ProcedureBuilder& b) {}

void TAGSET() {}

void declare_G_OPENFILES(ProcedureBuilder& b) {}

void G_OPENFILES() {}

}  // namespace tagset::app
