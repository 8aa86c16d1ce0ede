// TAGSET08.PRO: the return-address entry form.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_RET_F(ProcedureBuilder& b) {}

void RET_F() {}

}  // namespace tagset::app
