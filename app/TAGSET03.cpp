// TAGSET03.PRO: the category lookup list.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_CAT_LIST(ProcedureBuilder& b) {}

void CAT_LIST() {}

}  // namespace tagset::app
