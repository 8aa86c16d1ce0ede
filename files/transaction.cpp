// START_TRANSACTION, COMMIT and ROLLBACK: several statements as one change.
#include "core/errors.h"
#include "files/change.h"
#include "files/internal.h"
#include "files/sharing.h"
#include "files/statements.h"

namespace tagset::files {

void START_TRANSACTION(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN START");
  if (!fc.is_open()) {
    set_error(kErrFileNotOpen);
    return;
  }
  if (fc.change) {
    set_error(kErrLogoutAlreadyActive);
    return;
  }
  // The writers' lock is kept until the end; readers go on reading the files as they
  // stand until the commit, which takes the header lock whole.
  lock_writer(fc);
  refresh_for_statement(fc, nullptr, true, true);
  begin_change(fc, kOpTransaction, true);
  unlock_header(fc);
}

void COMMIT(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN COMMIT");
  if (!in_transaction(fc)) return;
  struct Release {
    FileControl& fc;
    ~Release() { release_header_lock(fc); }
  } release{fc};
  lock_header(fc);
  commit_change(fc);
}

void ROLLBACK(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR FROM ROLLBACK");
  if (!in_transaction(fc)) return;
  drop_change(fc);
  // The copies of the header and the key headers go back to what the files hold.
  fc.hdr = read_header(fc, false, true);
  for (KeyControl& k : fc.keys)
    if (k.handle >= 0 && !k.is_index()) refresh_key(k);
  fc.position &= static_cast<uint16_t>(~kCurrent);
  fc.hold |= kKeyMoved;
  release_header_lock(fc);
}

}  // namespace tagset::files
