// NO_RECS.PRO: the message for a category without members.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_NO_RECS(ProcedureBuilder& b) {}

void NO_RECS() {}

}  // namespace tagset::app
