// CHANGE_STAMP: a look at the data file's change stamp, for a station that only wants
// to know whether anything changed since it last read (a list on the screen).
#include <array>

#include "core/errors.h"
#include "files/data_format.h"
#include "files/internal.h"
#include "files/statements.h"

namespace tagset::files {

uint32_t CHANGE_STAMP(Operand file) {
  set_error(kErrNone);
  FileControl& fc = file_of(file, "ERROR IN CHANGE_STAMP");
  if (!fc.is_open()) return 0;
  // No header lock and no wait: a writer under way (even a long transaction) holds the
  // lock, and the stamp moves only once its change is whole in the file.
  std::array<uint8_t, kHeaderSize> raw{};
  if (read_raw(fc.path, fc.handle, 0, raw.data(), raw.size()) < raw.size()) return fc.hdr.stamp();
  return DataHeader::decode(raw.data()).stamp();
}

}  // namespace tagset::files
