// TAGSET13.PRO: printing one-time labels.
#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void declare_PRNT_1TIM(ProcedureBuilder& b) {}

void PRNT_1TIM() {}

}  // namespace tagset::app
