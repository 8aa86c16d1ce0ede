// TAGSET07.PRO: the category entry form.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_CAT_F(ProcedureBuilder& b) {}

void CAT_F() {}

}  // namespace tagset::app
