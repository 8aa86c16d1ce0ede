// Choosing a category from the lookup list, for the places where a typed category
// number names none (the label category window, the address form).
#pragma once
#include "core/operand.h"

namespace tagset::app {

// Shows the category lookup list. True when a category was chosen: it is then in the
// CATEGORY record buffer. The action code is kept in `saved_action` (a SHORT of the
// caller's) meanwhile and is as it was afterwards.
bool choose_category(Operand saved_action);

}  // namespace tagset::app
