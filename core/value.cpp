// Placeholder: the value rules are being written; see core/value.h.
#include "core/value.h"
