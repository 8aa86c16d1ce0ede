#include "app/choose_category.h"

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"

namespace tagset::app {

namespace {
constexpr int kLookupAction = 4;  // the action code that opens a list for choosing
}

bool choose_category(Operand saved_action) {
  let(saved_action, G.action);
  put(G.action, kLookupAction);
  invoke_procedure(G.proc.CAT_LIST);
  const bool chosen = get_long(G.action) == 0;
  let(G.action, saved_action);
  return chosen;
}

}  // namespace tagset::app
