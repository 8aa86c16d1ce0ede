// TAGSET02.PRO: choosing the category for mailing labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_SEL_CAT(ProcedureBuilder& b) {}

void SEL_CAT() {}

}  // namespace tagset::app
