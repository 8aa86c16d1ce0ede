// TAGSET15.PRO: the program information screen.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_INFO_MNU(ProcedureBuilder& b) {}

void INFO_MNU() {}

}  // namespace tagset::app
