/*
 * Passes kLookupAction to the list in the shared action code and reads the answer there before
 * restoring the caller's code.
 */
#include "app/choose_category.h"

#include "app/globals.h"
#include "core/calls.h"
#include "core/runtime.h"

namespace tagset::app {

bool choose_category(Operand saved_action) {
  let(saved_action, G.action);
  put(G.action, kLookupAction);
  invoke_procedure(G.proc.CAT_LIST);
  const bool chosen = get_long(G.action) == kNoAction;
  let(G.action, saved_action);
  return chosen;
}

}  // namespace tagset::app
