// TAGSET05.PRO: the address entry form.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_ADDR_F(ProcedureBuilder& b) {}

void ADDR_F() {}

}  // namespace tagset::app
