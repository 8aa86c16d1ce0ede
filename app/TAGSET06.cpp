// TAGSET06.PRO: the category list.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_CAT_T(ProcedureBuilder& b) {}

void CAT_T() {}

}  // namespace tagset::app
