// TAGSET14.PRO: printing return-address labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_PRNT_RET(ProcedureBuilder& b) {}

void PRNT_RET() {}

}  // namespace tagset::app
