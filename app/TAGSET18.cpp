// TAGSET18.PRO: the printer-ready prompt.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_RDY_PRN(ProcedureBuilder& b) {}

void RDY_PRN() {}

}  // namespace tagset::app
