// PRNT_LAB.PRO: printing mailing labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_PRNT_LABELS(ProcedureBuilder& b) {}

void PRNT_LABELS() {}

}  // namespace tagset::app
