// TAGSET12.PRO: the number of one-time labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_SEL_NO1(ProcedureBuilder& b) {}

void SEL_NO1() {}

}  // namespace tagset::app
