#include "schema/share_or_repair.h"

#include "core/errors.h"
#include "core/flow.h"
#include "core/runtime.h"
#include "files/statements.h"
#include "format/blanks.h"

namespace tagset::schema {

Opened share_or_repair(Operand file, const RebuildNotice& notice) {
  files::SHARE(file);
  // A code without a message counts as opened.
  if (!when(!trim_blanks(error_text()).empty())) return Opened::kShared;
  Selection code(rt().push_long(error_code()));
  if (code.equals(kErrRebuildKeys)) {
    if (notice.before) notice.before();
    files::CLOSE(file);
    files::BUILD(file);
    files::CLOSE(file);
    files::SHARE(file);
    if (notice.after) notice.after();
    return Opened::kRebuilt;
  }
  if (code.equals(kErrFileNotFound)) {
    files::CREATE(file);
    files::CLOSE(file);
    files::SHARE(file);
    return Opened::kCreated;
  }
  return Opened::kRefused;
}

}  // namespace tagset::schema
