// Stopping with a file error: the message names the open file; DOS errors are kept
// for the error statements. Raw reads and writes that stop on failure.
#include <algorithm>

#include "core/errors.h"
#include "core/runtime.h"
#include "files/change.h"
#include "files/internal.h"

namespace tagset::files {

void raise(std::string_view text, uint16_t code, platform::Handle handle) {
  // A data file or a key file damaged: the data tool mends it.
  if (code == kErrInvalidDataFile || code == kErrInvalidKeyFile)
    rt().fatal_advice = "END THE PROGRAM AT EVERY STATION, THEN RUN tagdata rebuild";
  const std::string* name = handle >= 0 ? open_file_name(handle) : nullptr;
  fatal_error(name ? std::string_view(*name) : text, code, handle);
}

void raise_dos(const std::string& path, platform::DosError e, platform::Handle handle) {
  const platform::DosError ext = fs().extended_error();
  set_dos_error(e, ext);
  uint16_t code = error_for_dos(e, ext, path);
  if (e == 0 && ext == platform::dos::kSharingViolation) code = kErrSharingViolation;
  fatal_error(path + " :" + std::to_string(ext ? ext : e), code, handle);
}

void raise_message(const std::string& path, const std::string& message) {
  set_dos_error(0);
  rt().custom_message = message;
  fatal_error(path, kErrCustomMessage);
}

size_t read_raw(const std::string& path, platform::Handle h, uint64_t at, void* buf, size_t n) {
  size_t got = 0;
  if (platform::DosError e = fs().read_at(h, at, buf, n, &got)) raise_dos(path, e, h);
  if (const PendingWrites* p = pending_for(h)) got = p->read(at, static_cast<uint8_t*>(buf), n, got);
  return got;
}

void write_raw(const std::string& path, platform::Handle h, uint64_t at, const void* buf, size_t n) {
  if (PendingWrites* p = pending_for(h)) {
    p->write(at, static_cast<const uint8_t*>(buf), n);
    keep_written(changing_file(h), h, at, static_cast<const uint8_t*>(buf), n);
    return;
  }
  note_write();  // whatever this station kept of its files is checked again
  size_t put = 0;
  platform::DosError e = fs().write_at(h, at, buf, n, &put);
  if (e == 0 && put != n) e = platform::dos::kAccessDenied;
  if (e) raise_dos(path, e, h);
}

}  // namespace tagset::files

namespace tagset::files {

uint64_t size_raw(const std::string& path, platform::Handle h) {
  uint64_t size = 0;
  if (platform::DosError e = fs().size(h, &size)) raise_dos(path, e, h);
  if (const PendingWrites* p = pending_for(h)) size = std::max(size, p->end());
  return size;
}

}  // namespace tagset::files
