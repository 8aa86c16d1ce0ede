// BEG_SCN.PRO: the start screen.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_BEG_SCN(ProcedureBuilder& b) {}

void BEG_SCN() {}

}  // namespace tagset::app
