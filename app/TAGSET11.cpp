// TAGSET11.PRO: the lines of a one-time label.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_ONE_TIME(ProcedureBuilder& b) {}

void ONE_TIME() {}

}  // namespace tagset::app
