// How a data file is opened at the start, by the program and by the data tool: shared,
// and put right first when it cannot be: its key files rebuilt when they must be, the
// data file (with its key files) created when it is not there.
#pragma once
#include <functional>

#include "core/operand.h"

namespace tagset::schema {

enum class Opened {
  kShared,   // the first SHARE opened it
  kRebuilt,  // the key files had to be rebuilt: CLOSE, BUILD, CLOSE, SHARE
  kCreated,  // there was no data file: CREATE, CLOSE, SHARE
  kRefused,  // SHARE failed otherwise; the error code is its
};

// Run around a rebuild, which may take a while: the program says so on its bottom line.
struct RebuildNotice {
  std::function<void()> before;
  std::function<void()> after;
};

// SHARE `file`, repaired as above. After a rebuild or a create the error code is that of
// the second SHARE, which the program does not look at and the data tool does.
Opened share_or_repair(Operand file, const RebuildNotice& notice = {});

}  // namespace tagset::schema
