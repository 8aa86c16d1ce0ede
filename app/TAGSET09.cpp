// TAGSET09.PRO: the return-address list.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_RET_T(ProcedureBuilder& b) {}

void RET_T() {}

}  // namespace tagset::app
