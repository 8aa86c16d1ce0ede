// TAGSET04.PRO: the address list.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_ADDR_T(ProcedureBuilder& b) {}

void ADDR_T() {}

}  // namespace tagset::app
