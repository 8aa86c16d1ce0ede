// TAGSET10.PRO: the number of return-address labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_SEL_NO(ProcedureBuilder& b) {}

void SEL_NO() {}

}  // namespace tagset::app
